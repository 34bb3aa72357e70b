#include "platform/analytics/analytics_service_client.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

#include "engine/log/debug.h"
#include "engine/net/web_request.h"
#include "engine/platform/file_write.h"
#include "platform/analytics/analytics_event.h"

namespace {

constexpr const char* kKeyHeader = "X-Analytics-Key";

AnalyticsDate Now() {
  return AnalyticsDate{std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count()};
}

[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

std::string TextOf(const nlohmann::json& j, const char* name, const std::filesystem::path& file) {
  if (!j.is_string()) Bad(file, std::string("\"") + name + "\" must be a text");
  return j.get<std::string>();
}

template <class T>
void Number(const nlohmann::json& limits, const char* name, T& out,
            const std::filesystem::path& file) {
  if (!limits.contains(name)) return;
  const auto& v = limits[name];
  if (!v.is_number() || v.get<double>() <= 0)
    Bad(file, std::string("\"limits.") + name + "\" must be a number above 0");
  // Checked before the conversion: a count from a fraction would be 0, and a number beyond the
  // member's type has no value in it.
  const double d = v.get<double>();
  if (std::is_integral_v<T> && std::floor(d) != d)
    Bad(file, std::string("\"limits.") + name + "\" must be a whole number");
  if (!(d <= static_cast<double>(std::numeric_limits<T>::max())))
    Bad(file, std::string("\"limits.") + name + "\" is too large");
  out = v.get<T>();
}

// What the service takes as a user id: 1 to 128 characters; the ids made here are printable
// ASCII.
bool UsableUserId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (char c : id)
    if (c < '!' || c > '~') return false;
  return true;
}

bool LoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8, written as four decimal numbers.
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3;
}

}  // namespace

// ---- settings ---------------------------------------------------------------------------------

AnalyticsSettings AnalyticsSettings::Load(const std::filesystem::path& file) {
  AnalyticsSettings s;
  std::ifstream in(file);
  if (!in) return s;
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) Bad(file, "must hold a JSON object");
  if (j.contains("environment")) {
    s.environment = TextOf(j["environment"], "environment", file);
    if (s.environment != "dev" && s.environment != "live")
      Bad(file, "\"environment\" is \"dev\" or \"live\"");
  }
  if (j.contains("keys")) {
    const auto& keys = j["keys"];
    if (!keys.is_object()) Bad(file, "\"keys\" must be an object");
    if (keys.contains("dev")) s.devKey = TextOf(keys["dev"], "keys.dev", file);
    if (keys.contains("live")) s.liveKey = TextOf(keys["live"], "keys.live", file);
  }
  if (j.contains("collectUrl")) s.collectUrl = TextOf(j["collectUrl"], "collectUrl", file);
  if (j.contains("engageUrl")) s.engageUrl = TextOf(j["engageUrl"], "engageUrl", file);
  if (j.contains("clientVersion"))
    s.clientVersion = TextOf(j["clientVersion"], "clientVersion", file);
  if (j.contains("limits")) {
    const auto& limits = j["limits"];
    if (!limits.is_object()) Bad(file, "\"limits\" must be an object");
    Number(limits, "maxQueuedEvents", s.maxQueuedEvents, file);
    Number(limits, "maxBatchEvents", s.maxBatchEvents, file);
    Number(limits, "maxBatchBytes", s.maxBatchBytes, file);
    Number(limits, "backgroundIntervalSeconds", s.backgroundIntervalSeconds, file);
    Number(limits, "firstRetrySeconds", s.firstRetrySeconds, file);
    Number(limits, "maxRetrySeconds", s.maxRetrySeconds, file);
    Number(limits, "requestTimeoutSeconds", s.requestTimeoutSeconds, file);
    Number(limits, "maxEngagementsInFlight", s.maxEngagementsInFlight, file);
  }
  return s;
}

const std::string& AnalyticsSettings::Key() const {
  return environment == "live" ? liveKey : devKey;
}

bool AnalyticsUrlAllowed(const std::string& url, std::string* why) {
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return fail("not a URL");
  const std::string kind = url.substr(0, scheme);
  if (kind == "https") return true;
  if (kind != "http") return fail("only http and https are spoken");
  // The authority ends where the network library ends it: at the path, the query or the
  // fragment, so that "http://host#@127.0.0.1" is judged by its real host. A backslash is no end
  // for it ("http://127.0.0.1\@host" goes to host): one in the authority is refused outright.
  const size_t start = scheme + 3;
  std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
  if (authority.find('\\') != std::string::npos) return fail("a backslash in the host part");
  if (const size_t at = authority.rfind('@'); at != std::string::npos)
    authority = authority.substr(at + 1);
  std::string host = authority;
  if (!host.empty() && host[0] == '[') {
    host = host.substr(0, host.find(']') + 1);
  } else if (const size_t colon = host.find(':'); colon != std::string::npos) {
    host = host.substr(0, colon);
  }
  if (!LoopbackHost(host)) return fail("plain http is refused for " + host + "; use https");
  return true;
}

// ---- client -----------------------------------------------------------------------------------

struct AnalyticsServiceClient::Engagement {
  std::shared_ptr<engine::WebRequest> request;  // null: fails in the next frame
  std::string failure;
  EngageAnswer onAnswer;
  EngageFailure onFailure;
};

AnalyticsServiceClient::AnalyticsServiceClient(std::filesystem::path dataFolder)
    : folder_(std::move(dataFolder)), ids_(std::random_device{}()) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // The install's id: made once and kept beside the queue. A damaged one (empty, longer than the
  // service takes, or not plain text) would have every batch refused: a new one replaces it.
  const auto idFile = folder_ / "analytics_user_id";
  if (std::ifstream in(idFile); in) std::getline(in, userId_);
  if (!UsableUserId(userId_)) {
    if (!userId_.empty())
      engine::Debug::LogWarning("analytics: the install's id in " + idFile.string() +
                                " is damaged; a new one is made");
    userId_ = NewUuid();
    std::ofstream(idFile, std::ios::trunc) << userId_ << '\n';
  }
  LoadQueue();
}

AnalyticsServiceClient::~AnalyticsServiceClient() {
  rewriteRetryAt_ = 0;
  WriteQueue();
  // A batch in flight stays queued: the next run sends it again, and the service stores
  // nothing twice.
  if (upload_) upload_->Abort();
  for (auto& e : engagements_)
    if (e->request) e->request->Abort();
}

bool AnalyticsServiceClient::Start(AnalyticsSettings settings) {
  settings_ = std::move(settings);
  for (std::string* url : {&settings_.collectUrl, &settings_.engageUrl}) {
    std::string why;
    if (!url->empty() && !AnalyticsUrlAllowed(*url, &why)) {
      engine::Debug::LogError("analytics: the URL " + *url + " is not used: " + why);
      url->clear();
    }
  }
  started_ = !settings_.Key().empty();
  if (!started_) {
    engine::Debug::LogWarning("analytics: no key for the " + settings_.environment +
                              " environment in the settings; the client is not started");
  }
  // The queue may have been written under other limits.
  if (queue_.size() > settings_.maxQueuedEvents) {
    DropOldest(queue_.size() - settings_.maxQueuedEvents);
    RewriteQueue();
  }
  return started_;
}

std::string AnalyticsServiceClient::NewUuid() {
  // Version 4 (random). These ids are not the game's randomness: they only have to differ
  // between installs and events, so they come from the device and not from the seeded source.
  const uint64_t a = ids_(), b = ids_();
  char out[37];
  std::snprintf(out, sizeof out, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0x0fff),
                static_cast<unsigned>(((b >> 48) & 0x3fff) | 0x8000),
                static_cast<unsigned long long>(b & 0xffffffffffffULL));
  return out;
}

void AnalyticsServiceClient::LoadQueue() {
  std::ifstream in(QueueFile(), std::ios::binary);
  if (!in) return;
  std::string line;
  size_t skipped = 0;
  while (std::getline(in, line)) {
    // A line cut by a crash in the middle of a write is not an event.
    if (line.size() < 2 || line.front() != '{' || line.back() != '}') {
      ++skipped;
      continue;
    }
    queue_.push_back(std::move(line));
  }
  if (skipped) {
    engine::Debug::LogWarning("analytics: " + std::to_string(skipped) +
                              " unreadable lines of the event queue were dropped");
    RewriteQueue();
  }
}

void AnalyticsServiceClient::RewriteQueue() {
  appendBuffer_.clear();
  std::string text;
  for (const std::string& line : queue_) text.append(line).push_back('\n');
  if (const std::string problem = engine::WriteFileAtomically(QueueFile().string(), text);
      !problem.empty()) {
    // The file as it stands is kept: it lacks the latest events, or still holds some already
    // sent (the service stores nothing twice), but never loses the rest of the queue. The whole
    // queue is written again at a later frame and when the client closes.
    QueueWriteFailed(problem);
    return;
  }
  rewritePending_ = false;
  if (writeFailing_) engine::Debug::Log("analytics: the event queue is written again");
  writeFailing_ = false;
}

void AnalyticsServiceClient::QueueWriteFailed(const std::string& what) {
  rewritePending_ = true;
  rewriteRetryAt_ = clock_ + kRewriteRetrySeconds;
  if (!writeFailing_)
    engine::Debug::LogError("analytics: " + what + "; the " + std::to_string(queue_.size()) +
                            " queued events are kept and written again later");
  writeFailing_ = true;
}

void AnalyticsServiceClient::WriteQueue() {
  if (rewritePending_) {
    if (clock_ >= rewriteRetryAt_) RewriteQueue();
    return;
  }
  if (appendBuffer_.empty()) return;
  {
    std::ofstream out(QueueFile(), std::ios::binary | std::ios::app);
    out << appendBuffer_;
    out.flush();
    if (out) {
      appendBuffer_.clear();
      return;
    }
  }
  // The file may now end in a cut line: the next write replaces it with the whole queue.
  appendBuffer_.clear();
  QueueWriteFailed("cannot write " + QueueFile().string());
}

void AnalyticsServiceClient::Enqueue(std::string line) {
  if (queue_.size() >= settings_.maxQueuedEvents) {
    // A tenth of the oldest at once, so that a full queue rewrites its file once every so many
    // events rather than with each one.
    DropOldest(std::max<size_t>(1, settings_.maxQueuedEvents / 10));
    queue_.push_back(std::move(line));
    RewriteQueue();
    return;
  }
  appendBuffer_ += line;
  appendBuffer_ += '\n';
  queue_.push_back(std::move(line));
}

void AnalyticsServiceClient::DropOldest(size_t n) {
  n = std::min(n, queue_.size());
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
  uploadCount_ -= std::min(uploadCount_, n);
  if (n > 0 && !dropping_) {
    engine::Debug::LogWarning("analytics: the event queue is full (" +
                              std::to_string(settings_.maxQueuedEvents) +
                              " events); the oldest are dropped");
  }
  dropping_ = dropping_ || n > 0;
}

void AnalyticsServiceClient::RecordEvent(const AnalyticsEvent& event) {
  std::string line;
  line.reserve(2048);
  AppendEventJson(line, event, NewUuid(), Now());
  Enqueue(std::move(line));
}

void AnalyticsServiceClient::Upload() {
  uploadAsked_ = true;
}

float AnalyticsServiceClient::RetryIn() const {
  return retryAt_ > clock_ ? static_cast<float>(retryAt_ - clock_) : 0.0f;
}

void AnalyticsServiceClient::StartUpload() {
  std::string body = "{\"userID\":";
  AppendJsonString(body, userId_);
  body += ",\"clientVersion\":";
  AppendJsonString(body, settings_.clientVersion);
  body += ",\"events\":[";
  size_t n = 0;
  for (const std::string& line : queue_) {
    if (n == settings_.maxBatchEvents) break;
    if (n > 0 && body.size() + line.size() + 2 > settings_.maxBatchBytes) break;
    if (n) body += ',';
    body += line;
    ++n;
  }
  body += "]}";
  engine::HttpRequestOptions options;
  options.headers.emplace_back(kKeyHeader, settings_.Key());
  options.timeoutSeconds = settings_.requestTimeoutSeconds;
  options.maxBodyBytes = 64 * 1024;
  // The key and the events go to the collect URL alone: a redirect is no delivery.
  options.followRedirects = false;
  uploadCount_ = n;
  upload_ = engine::WebRequest::Post(settings_.collectUrl, std::move(body), "application/json",
                                     std::move(options));
}

void AnalyticsServiceClient::FinishUpload() {
  const engine::HttpResponse& r = upload_->response();
  const size_t n = std::min(uploadCount_, queue_.size());
  if (r.ok()) {
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    RewriteQueue();
    retryDelay_ = 0;
    retryAt_ = 0;
    if (queue_.empty()) uploadAsked_ = false;
    if (queue_.size() < settings_.maxQueuedEvents) dropping_ = false;
  } else if (r.error == engine::HttpError::HttpStatus && (r.status == 400 || r.status == 413)) {
    engine::Debug::LogWarning("analytics: the service refused a batch of " + std::to_string(n) +
                              " events (" + std::to_string(r.status) + "); they were dropped");
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    RewriteQueue();
  } else {
    retryDelay_ = retryDelay_ <= 0 ? settings_.firstRetrySeconds
                                   : std::min(retryDelay_ * 2, settings_.maxRetrySeconds);
    retryAt_ = clock_ + retryDelay_;
    const std::string why = r.error == engine::HttpError::HttpStatus
                                ? "status " + std::to_string(r.status)
                                : std::string(engine::HttpErrorName(r.error));
    engine::Debug::LogWarning("analytics: upload failed (" + why + "); " +
                              std::to_string(queue_.size()) + " events kept, next try in " +
                              std::to_string(static_cast<int>(retryDelay_)) + " s");
  }
  upload_.reset();
  uploadCount_ = 0;
}

void AnalyticsServiceClient::RequestEngagement(const std::string& decisionPoint,
                                               EngageAnswer onAnswer, EngageFailure onFailure) {
  auto e = std::make_unique<Engagement>();
  e->onAnswer = std::move(onAnswer);
  e->onFailure = std::move(onFailure);
  if (!started_) {
    e->failure = "the analytics client is not started";
  } else if (settings_.engageUrl.empty()) {
    e->failure = "no engage URL in the settings";
  } else if (engagements_.size() >= settings_.maxEngagementsInFlight) {
    e->failure = "too many engagement requests at once";
  } else {
    std::string body = "{\"userID\":";
    AppendJsonString(body, userId_);
    body += ",\"decisionPoint\":";
    AppendJsonString(body, decisionPoint);
    body += ",\"clientVersion\":";
    AppendJsonString(body, settings_.clientVersion);
    body += '}';
    engine::HttpRequestOptions options;
    options.headers.emplace_back(kKeyHeader, settings_.Key());
    options.timeoutSeconds = settings_.requestTimeoutSeconds;
    options.maxBodyBytes = 64 * 1024;
    options.followRedirects = false;
    e->request = engine::WebRequest::Post(settings_.engageUrl, std::move(body), "application/json",
                                          std::move(options));
  }
  engagements_.push_back(std::move(e));
}

void AnalyticsServiceClient::FinishEngagements() {
  // Handlers may ask again: take the finished ones out first.
  std::vector<std::unique_ptr<Engagement>> done;
  for (auto it = engagements_.begin(); it != engagements_.end();) {
    if (!(*it)->request || (*it)->request->isDone()) {
      done.push_back(std::move(*it));
      it = engagements_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& e : done) {
    if (!e->request) {
      if (e->onFailure) e->onFailure(e->failure);
      continue;
    }
    const engine::HttpResponse& r = e->request->response();
    if (r.status == 0) {
      if (e->onFailure)
        e->onFailure(r.errorText.empty() ? engine::HttpErrorName(r.error) : r.errorText);
      continue;
    }
    const nlohmann::json answer = nlohmann::json::parse(r.body, nullptr, false);
    const bool object = !answer.is_discarded() && answer.is_object();
    if (e->onAnswer) e->onAnswer(!r.ok(), object ? &answer : nullptr);
  }
}

void AnalyticsServiceClient::Pump(float unscaledDt) {
  clock_ += unscaledDt;
  WriteQueue();
  if (upload_ && upload_->isDone()) FinishUpload();
  FinishEngagements();
  if (upload_ || !started_ || settings_.collectUrl.empty()) return;
  if (background_ && clock_ >= nextBackground_) {
    nextBackground_ = clock_ + settings_.backgroundIntervalSeconds;
    if (!queue_.empty()) uploadAsked_ = true;
  }
  if (uploadAsked_ && !queue_.empty() && clock_ >= retryAt_) StartUpload();
  if (queue_.empty()) uploadAsked_ = false;
}
