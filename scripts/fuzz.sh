#!/usr/bin/env bash
# Builds the fuzz tree (build/fuzz, see fuzz/) and runs each fuzz target for SECONDS (default 60)
# on its corpus build/fuzz/corpus/<target>, seeded from the matching files of content/ and
# tests/fixtures/. Fails when a target finds a crash, a leak, a time-out, a memory blow-up or a
# sanitizer report; the input is kept in build/fuzz/artifacts/ and the target's log printed.
#
#   scripts/fuzz.sh                 # every target, 60 s each
#   scripts/fuzz.sh 300 obj scene   # two targets, 5 minutes each
#   FUZZ_JOBS=4 scripts/fuzz.sh 3   # four targets at a time
#   FUZZ_RUNS=2000 scripts/fuzz.sh  # a fixed seed and 2,000 inputs a target (SECONDS caps the
#                                   # time): the same inputs on every run, as CI needs
#
# To replay a found input: build/fuzz/fuzz/coverline_fuzz_<target> build/fuzz/artifacts/<file>
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
parallel=${FUZZ_JOBS:-1}

all=()
for src in fuzz/*_fuzz.cpp; do
  name=${src#fuzz/}
  all+=("${name%_fuzz.cpp}")
done
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
  [ -f "fuzz/${t}_fuzz.cpp" ] || { echo "fuzz.sh: no target '$t' (targets: ${all[*]})" >&2; exit 2; }
done

./scripts/build.sh fuzz

out=build/fuzz
# Copies the files under content/ and tests/fixtures/ whose names match one of the patterns.
seed_files() {
  local dir=$1
  shift
  local args=()
  for p in "$@"; do args+=(-o -name "$p"); done
  find content tests/fixtures -type f \( "${args[@]:1}" \) -print0 |
    while IFS= read -r -d '' f; do cp "$f" "$dir/$(echo "$f" | tr '/' '_')"; done
}
# Seeds of inputs that do not come as files of the game.
seed_text() { printf "$2" >"$1/$3"; }

make_seeds() {
  local t=$1 dir=$out/seeds/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  case "$t" in
    saved_data) seed_files "$dir" 'misdatos*.dat' ;;
    card_collection) seed_files "$dir" 'miscartas*.dat' ;;
    save_system) seed_files "$dir" 'savesystem*.dat' ;;
    card_tables)
      local i=0
      for table in skill_list perks_list character_list weapons_list card_list equipo; do
        # The first byte picks the table (see fuzz/card_tables_fuzz.cpp).
        for from in content/Data tests/fixtures/cards/small; do
          { printf "\\x$(printf %02x $i)"; cat "$from/$table.json"; } >"$dir/$table-$(basename "$from")"
        done
        i=$((i + 1))
      done
      ;;
    text_table) seed_files "$dir" 'localization*.xml' ;;
    mission) find content/missions tests/fixtures/missions -name '*.xml' -exec cp -t "$dir" {} + ;;
    scene) seed_files "$dir" '*.scene.json' ;;
    template) seed_files "$dir" '*.tmpl.json' ;;
    project) seed_files "$dir" 'project.json' ;;
    json_read) seed_files "$dir" '*.json' ;;
    data_asset) seed_files "$dir" '*.asset.json' ;;
    animator_controller | clip_set) seed_files "$dir" '*.anim.json' ;;
    audio_clip) seed_files "$dir" '*.clip.json' ;;
    wav) seed_files "$dir" '*.wav' ;;
    audio_mixer) seed_files "$dir" '*.mixer.json' ;;
    mesh_json) seed_files "$dir" '*.mesh.json' ;;
    obj) seed_files "$dir" '*.obj' ;;
    input_script) seed_files "$dir" '*.jsonl' ;;
    image_header)
      seed_files "$dir" '*.png' '*.jpg' '*.jpeg'
      seed_text "$dir" '\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x08\x08\x06\0\0\0' png_header
      seed_text "$dir" '\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\xff\xc0\0\x11\x08\0\x20\0\x40\x03\x01\x22\0\x02\x11\x01\x03\x11\x01\xff\xd9' jpeg_header
      ;;
    prefs)
      seed_text "$dir" '{"ints": {"sensitivity": 7, "vibration": 0}, "floats": {"volume": 0.35, "odd": null}, "strings": {"language": "es", "internet_time_url": ""}}' prefs
      seed_text "$dir" '{"ints": {"big": 18446744073709551615, "kept": -2147483648}, "floats": {"huge": 1e300}}' out_of_range
      ;;
    http_headers)
      seed_text "$dir" 'HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\n' ok
      seed_text "$dir" 'HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 302 Found\r\nLocation: /b\r\nSet-Cookie: a=1\r\n  folded\r\n\r\n' redirect
      ;;
    tournament_file)
      # The first byte picks the form (see fuzz/tournament_file_fuzz.cpp).
      { printf '\x00'; cat tests/fixtures/tournaments/tournament.engine.json; } >"$dir/engine"
      { printf '\x01'; cat tests/fixtures/tournaments/tournament.tree.json; } >"$dir/tree"
      seed_text "$dir" '\x00{"users":[{"name":"Ada","timezone":20,"viplevel":2,"playerlevel":2}],"hard":[{"name":"Ada","timezone":20,"viplevel":2,"playerlevel":2}],"Total":1,"entries":[{"username":"Ada","blackboard":{"lasthourplayed":3,"Wins":[0,0,0,0,0,0,0,0,0,0,4,3,4,0,0,1,4,1,3,1,2,0,0,0]}}],"ElapsedTimeString":"1.02:00:00"}' users
      ;;
    local_store)
      seed_text "$dir" '{"nextTransaction":3,"unconfirmed":[{"id":"gold_100","storeSpecificId":"gold_100","transactionID":"2","transactionDate":134430317215538393,"receipt":"r"}],"deferred":[],"subscriptions":[{"id":"vip","transactionID":"1","transactionDate":134430317215538393}]}' purchases
      ;;
    analytics_settings)
      seed_text "$dir" '{"environment":"live","keys":{"dev":"d","live":"l"},"collectUrl":"https://a.example/collect","engageUrl":"https://a.example/engage","clientVersion":"1.0","limits":{"maxQueuedEvents":5000,"maxBatchEvents":100,"maxBatchBytes":524288,"backgroundIntervalSeconds":30,"firstRetrySeconds":2,"maxRetrySeconds":300,"requestTimeoutSeconds":20,"maxEngagementsInFlight":8}}' settings
      ;;
    collect_batch)
      seed_text "$dir" '{"userID":"u","clientVersion":"1.0","events":[{"eventName":"reward","eventUUID":"0b6f2c1e-8a41-4f7e-9c3a-1d2e3f405162","eventTimestamp":"2026-12-29T04:11:19.125Z","eventParams":{"userLevel":{"type":"int","value":3},"reward":{"type":"object","value":{"rewardName":{"type":"string","value":"a"}}},"p":{"type":"product","value":{"items":[{"name":"Gold","type":"PREMIUM","amount":5}],"realCurrency":{"currencyType":"EUR","amount":199}}}}}]}' batch
      seed_text "$dir" '{"userID":"u","decisionPoint":"VideoViewer"}' engage
      ;;
    beacon_answers)
      # The first byte picks the answer (see fuzz/beacon_answers_fuzz.cpp).
      { printf '\x00'; cat server/seed/beacon-dev/0.1/config.json; } >"$dir/config"
      seed_text "$dir" '\x01{"id":"u-1","local":{"username":"FAKE_IDFA_1"},"cognitoIdentity":{"IdentityId":"eu-west-1:4f1c","Token":"t0k3n"}}' login
      seed_text "$dir" '\x02{"id":"eu-west-1:4f1c","idfa":"FAKE_IDFA_1","serverJson":"{\\"numPayments\\":2}","clientJson":"{}","analyticsIDsJson":"[{\\"platform\\":0,\\"id\\":\\"user-1\\"}]"}' record
      ;;
    remote_save)
      # The progress before the first zero byte, the card collection after it.
      for p in $(find content tests/fixtures -type f -name 'misdatos*.dat' | head -n 4); do
        for c in $(find content tests/fixtures -type f -name 'miscartas*.dat' | head -n 2); do
          { cat "$p"; printf '\0'; cat "$c"; } >"$dir/$(basename "$p")-$(basename "$c")"
        done
      done
      seed_text "$dir" '<?xml version="1.0" encoding="utf-8"?>\n<datas>\n  <data id="TIMESTAMP_SESSION_KEY" type="long">-1</data>\n  <data id="DEVICENAME_SESSION_KEY" type="string">Tablet</data>\n</datas>\n\0' stamp
      ;;
    engagement_answers)
      # The first byte picks the question (two low bits) and the error flag (bit 2).
      seed_text "$dir" '\x00{"parameters":{"optionName":"True"}}' videos
      seed_text "$dir" '\x01{"parameters":{"actionABTest":1}}' bonus
      seed_text "$dir" '\x02{"parameters":{"actionABTest":"2"}}' abtest
      seed_text "$dir" '\x07{"parameters":{}}' abcd_error
      ;;
    store_answers) seed_files "$dir" 'local_store.json' ;;
    time_answer)
      seed_text "$dir" 'HTTP/1.1 200 OK\r\nDate: Tue, 29 Dec 2026 18:00:06 GMT\r\nContent-Length: 0\r\n\r\n' ok
      seed_text "$dir" 'HTTP/1.1 200 OK\r\nDate: Tuesday, 29-Dec-26 18:00:06 GMT\r\n\r\n' rfc850
      seed_text "$dir" 'HTTP/1.1 200 OK\r\nDate: Tue Dec 29 18:00:06 2026\r\n\r\n' asctime
      ;;
    *) ;;
  esac
  # A target always has one seed, so that libFuzzer starts from a corpus.
  [ -n "$(ls -A "$dir")" ] || printf '' >"$dir/empty"
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
# Stacks with function names and lines.
for s in /usr/lib/llvm-16/bin/llvm-symbolizer llvm-symbolizer-16 llvm-symbolizer; do
  if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && command -v "$s" >/dev/null; then
    export ASAN_SYMBOLIZER_PATH=$(command -v "$s")
  fi
done
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$out/artifacts" "$out/logs"

run_one() {
  local t=$1 corpus=$out/corpus/$1 dict=()
  make_seeds "$t"
  mkdir -p "$corpus"
  cp -n "$out/seeds/$t"/* "$corpus/" 2>/dev/null || true
  case "$t" in
    saved_data | card_collection | text_table | mission) dict=(-dict=fuzz/xml.dict) ;;
  esac
  local budget=()
  if [ -n "${FUZZ_RUNS:-}" ]; then budget=(-seed=1 -runs="$FUZZ_RUNS"); fi
  if "$out/fuzz/coverline_fuzz_$t" "$corpus" "${dict[@]}" "${budget[@]}" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t-" >"$out/logs/$t.log" 2>&1; then
    echo "fuzz $t: ok ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$t.log" |
      grep -o '[0-9]*$') runs)"
  else
    echo "fuzz $t: FAILED (log $out/logs/$t.log)"
    grep -v '^#[0-9]' "$out/logs/$t.log" | tail -n 60
    return 1
  fi
}

failed=0
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ "$failed" -eq 0 ] || { echo "fuzz.sh: a target failed" >&2; exit 1; }
echo "fuzz.sh: ${#targets[@]} targets ran without a fault"
