// The analytics service's program, run as its operator runs it: init with the sample rules, a rule
// set from the command line, a user's events listed, the server's part of a player record
// written, the exit code and message of a wrong command, and serve answering until SIGTERM stops
// it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/event_store.h"
#include "server/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "key-of-the-program-tests";

// exitCode stays -1 unless the command ended by exiting, so a check for 0 or 1 can't pass by
// accident.
struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Gives the whole file as text, or an empty string if it can't be opened. The serve test relies on
// that while it polls a log that may still be empty.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test a folder of its own, named by process id and test name, so that test processes
// running side by side don't share a database. Tests go through Program, which waits for the end
// of the command; the serve test starts the program itself.
class ServerProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parameterised test's name holds a slash, as in
    // "ExitsWithOneAndSaysWhatIsWrong/port_out_of_range", so its folder is nested and
    // create_directories has to make the parents too.
    dir_ = fs::temp_directory_path() /
           ("coverline_server_program_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    // The temporary stream closes at the end of the statement, so the settings are on disk before
    // a command starts. They give the environment "dev" the key that the serve test sends.
    std::ofstream(dir_ / "data" / "settings.json") << R"({"keys": {"dev": ")" << kKey << R"("}})";
    std::ofstream(dir_ / "keyless.json") << "{}";
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path Data() const { return dir_ / "data"; }

  // Runs the program on the data folder with `args` (quoted by the caller; "TESTDIR" stands for
  // the test's folder).
  ProgramRun Program(std::string args) const {
    // Each pass searches again from the start of the text, so the loop ends only if the test
    // folder's own path doesn't contain TESTDIR. The 7 is the length of that word.
    for (size_t at; (at = args.find("TESTDIR")) != std::string::npos;)
      args.replace(at, 7, dir_.string());
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    // The paths are quoted here, while args goes to the shell as it is and is split there. It
    // follows --data-dir, so it may begin with a further option, such as --port, or with a
    // subcommand.
    const std::string command = std::string("'") + COVERLINE_SERVER_PROGRAM + "' --data-dir '" +
                                Data().string() + "' " + args + " >'" + out.string() + "' 2>'" +
                                err.string() + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: on Linux a program that exits with 1
    // gives 256, which WEXITSTATUS turns back into 1.
    ProgramRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Read(out);
    r.err = Read(err);
    return r;
  }

  fs::path dir_;
};

TEST_F(ServerProgramTest, InitLoadsTheSampleRulesAndEngageSetReplacesOne) {
  const ProgramRun init = Program(std::string("init --rules '") + COVERLINE_SERVER_SEED + "'");
  ASSERT_EQ(init.exitCode, 0) << init.err;
  EXPECT_NE(init.out.find("3 engagement rules loaded"), std::string::npos) << init.out;
  EXPECT_NE(init.out.find("at schema version"), std::string::npos) << init.out;

  const ProgramRun set = Program(R"(engage set VideoViewer '{"optionName": "False"}')");
  ASSERT_EQ(set.exitCode, 0) << set.err;
  // Reads the database through the store after the program has ended, so the check covers what was
  // kept on disk and not just what was printed.
  auto store = server::OpenSqliteStore(Data() / "analytics.db");
  // The rule was given with a space after the colon and is kept without it, so this compares the
  // compact form. A missing rule becomes "" and fails the comparison instead of throwing.
  EXPECT_EQ(store->EngageRule("VideoViewer").value_or(""), R"({"optionName":"False"})");
  // A rule from the sample file that the set command didn't name must still be there unchanged.
  EXPECT_EQ(store->EngageRule("ABCD_TEST").value_or(""), R"({"actionABTest":1})");
}

TEST_F(ServerProgramTest, EventsListsAUsersEventsOldestFirstUpToTheLimit) {
  {
    // The inner scope drops this store before the program opens the same database.
    auto store = server::OpenSqliteStore(Data() / "analytics.db");
    std::vector<server::NewEvent> events;
    const std::vector<std::string> names = {"loadGame", "navigation", "reward"};
    // The index is the last digit of the UUID, which keeps the ids distinct and at 36 characters
    // for up to ten names. The events share one event time, so that time can't tell their order.
    for (size_t i = 0; i < names.size(); ++i)
      events.push_back({"00000000-0000-0000-0000-00000000000" + std::to_string(i), "u1", names[i],
                        "2026-12-29T04:11:19.125Z", "dev",
                        R"({"eventName":")" + names[i] + R"(","eventParams":{}})"});
    // Another user's event, which must not turn up among the three lines listed for u1.
    events.push_back({"00000000-0000-0000-0000-0000000000ff", "u2", "loadGame",
                      "2026-12-29T04:11:19.125Z", "dev", R"({"eventName":"loadGame"})"});
    // The 1000 is the time of receipt, which the listing must give back as receivedAtMs; the 4
    // counts the events newly stored.
    ASSERT_EQ(store->AddEvents(events, 1000), 4u);
  }
  const ProgramRun all = Program("events u1");
  ASSERT_EQ(all.exitCode, 0) << all.err;
  std::vector<nlohmann::json> lines;
  std::istringstream in(all.out);
  // The listing is one JSON object per line; a line that isn't JSON makes parse throw, which fails
  // the test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u) << all.out;
  EXPECT_EQ(lines[0]["eventName"], "loadGame");
  EXPECT_EQ(lines[2]["eventName"], "reward");
  EXPECT_LT(lines[0]["seq"], lines[1]["seq"]);
  EXPECT_EQ(lines[1]["environment"], "dev");
  EXPECT_EQ(lines[1]["receivedAtMs"], 1000);
  EXPECT_EQ(lines[1]["event"]["eventName"], "navigation") << "the event as it was sent";

  const ProgramRun one = Program("events u1 --limit 1");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  // Each event ends in a newline, so one newline means one event. Which of the three it is isn't
  // checked.
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 1) << one.out;
}

TEST_F(ServerProgramTest, SetServerJsonWritesTheServersPartOfARecord) {
  const ProgramRun set = Program(R"(record set-server-json local:abc '{"numPayments": 3}')");
  ASSERT_EQ(set.exitCode, 0) << set.err;
  // The same record id in another table: the values 3 and 1 must stay apart. The first command
  // names no table, and its record is expected in beacon-dev.
  const ProgramRun other =
      Program(R"(record set-server-json local:abc '{"numPayments": 1}' --table beacon-pro)");
  ASSERT_EQ(other.exitCode, 0) << other.err;
  auto store = server::OpenSqliteStore(Data() / "analytics.db");
  const auto dev = store->Record("beacon-dev", "local:abc");
  // Stops the test here if the record is missing, before the next line dereferences it.
  ASSERT_TRUE(dev);
  EXPECT_EQ(dev->serverJson, R"({"numPayments":3})");
  EXPECT_EQ(store->Record("beacon-pro", "local:abc")->serverJson, R"({"numPayments":1})");
}

// A folder without a database: the listing says so and leaves the folder as it was (a mistyped
// folder was given a new empty database, and no events with exit code 0).
TEST_F(ServerProgramTest, EventsOfAFolderWithoutADatabaseSaysSoAndMakesNone) {
  const ProgramRun r = Program("events u1");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("no database at " + (Data() / "analytics.db").string()), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(Data() / "analytics.db"));
}

// One refused command. The name becomes the end of the test's name, args is shell text for Program
// and may use TESTDIR, and message need only be a part of what goes to stderr.
struct WrongCommand {
  const char* name;
  const char* args;
  const char* message;
};

class ServerProgramWrongCommandTest : public ServerProgramTest,
                                      public ::testing::WithParamInterface<WrongCommand> {};

TEST_P(ServerProgramWrongCommandTest, ExitsWithOneAndSaysWhatIsWrong) {
  const ProgramRun r = Program(GetParam().args);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// The inner single quotes keep a JSON value together as one shell argument. '[1]' is valid JSON
// but no object, while '{optionName' doesn't parse at all, so the two reach different messages.
INSTANTIATE_TEST_SUITE_P(
    Commands, ServerProgramWrongCommandTest,
    ::testing::Values(WrongCommand{"decision_point_not_a_name", R"(engage set 'Video Viewer' '{}')",
                                   "a decision point is a name of letters, digits and _"},
                      WrongCommand{"parameters_not_an_object", R"(engage set VideoViewer '[1]')",
                                   "the parameters of VideoViewer must be a JSON object"},
                      WrongCommand{"parameters_not_json", R"(engage set VideoViewer '{optionName')",
                                   "the parameters are not JSON"},
                      WrongCommand{"rules_file_missing", "init --rules /nonexistent/engage.json",
                                   "/nonexistent/engage.json: cannot be read"},
                      WrongCommand{"server_json_not_an_object",
                                   R"(record set-server-json local:abc '[3]')",
                                   "the server's JSON must be an object"},
                      WrongCommand{"record_id_not_a_name", R"(record set-server-json 'a/b' '{}')",
                                   "a table or record name is"},
                      WrongCommand{"serve_without_keys", "--settings 'TESTDIR/keyless.json' serve",
                                   "no environment keys in the settings"},
                      WrongCommand{"port_out_of_range", "--port 70000 serve",
                                   "--port: Value 70000 not in range 0 to 65535"},
                      WrongCommand{"unknown_command", "list",
                                   "The following argument was not expected: list"},
                      WrongCommand{"events_without_a_user", "events", "userID is required"},
                      WrongCommand{"limit_not_a_number", "events u1 --limit many",
                                   "Could not convert: --limit = many"},
                      WrongCommand{"engage_without_set", "engage", "A subcommand is required"}),
    [](const auto& info) { return std::string(info.param.name); });

// Serves on a free port until SIGTERM, which ends it with exit code 0; the key is in no line of
// its log.
TEST_F(ServerProgramTest, ServeAnswersUntilSigtermStopsIt) {
  const fs::path log = dir_ / "serve.log";
  // Program would block until serve ends, so the test spawns it directly, which also gives the
  // process id to signal.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // File actions run in the order they were added: stdout is opened on the log first, then stderr
  // is made a copy of it, so both write to one file.
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  const std::string program = COVERLINE_SERVER_PROGRAM, data = Data().string();
  // Port 0 lets the system pick a free port, which the test then learns from the log.
  std::vector<std::string> args = {program, "--data-dir", data, "--port", "0", "serve"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change or go away before the spawn. The
  // list has to end with a null pointer.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, with 0 for success.
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&files);

  // The log's first line names the address it listens on.
  const std::string marker = "listening on http://127.0.0.1:";
  int port = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (port == 0 && std::chrono::steady_clock::now() < end) {
    const std::string text = Read(log);
    // If the marker is there but no digits follow yet, atoi gives 0 and the loop reads the log
    // again.
    if (const size_t at = text.find(marker); at != std::string::npos)
      port = std::atoi(text.c_str() + at + marker.size());
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_GT(port, 0) << Read(log);
  httplib::Client client("127.0.0.1", port);
  const auto health = client.Get("/health");
  // The result is false when no answer came at all, so this check has to precede the use of the
  // status.
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  httplib::Headers headers{{"X-Analytics-Key", kKey}};
  const auto engage =
      client.Post("/analytics/engage", headers, R"({"userID":"u","decisionPoint":"Start_Game"})",
                  "application/json");
  ASSERT_TRUE(engage);
  EXPECT_EQ(engage->status, 200) << engage->body;

  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // An exit shows that the program handled SIGTERM; the signal's default action would have killed
  // it, and WIFEXITED would be false.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Read again after waitpid, when the process can add nothing more to the log.
  const std::string text = Read(log);
  EXPECT_NE(text.find("stopping"), std::string::npos) << text;
  EXPECT_EQ(text.find(kKey), std::string::npos) << "the key stays out of the log";
}

}  // namespace
