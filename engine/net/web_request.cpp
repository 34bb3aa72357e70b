/*
 * Runs HTTP requests on libcurl without blocking the frame. Start builds an easy handle for a
 * request, stores it in the request's transfer and passes the request to the net module, which
 * gives it to one shared multi handle or queues it. PumpAsync then moves queued requests in, lets
 * libcurl work, turns finished transfers into responses and ends those out of time. The module
 * holds a shared pointer to each request it carries, because libcurl keeps raw pointers into it.
 */
#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <mutex>
#include <unordered_map>

#include <fmt/format.h>
#include "engine/core/time.h"
#include "engine/net/http_headers.h"
#include "engine/net/net_module.h"
#include "engine/platform/application.h"

namespace engine {

const char* HttpErrorName(HttpError e) {
  switch (e) {
    case HttpError::None:
      return "None";
    case HttpError::NoNetwork:
      return "NoNetwork";
    case HttpError::Timeout:
      return "Timeout";
    case HttpError::Refused:
      return "Refused";
    case HttpError::HttpStatus:
      return "HttpStatus";
    case HttpError::TooLarge:
      return "TooLarge";
    case HttpError::Other:
      return "Other";
  }
  return "Other";
}

// A header present with an empty value gives an empty string, while nullopt means there is no such
// header. The value is returned as a copy.
std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (HeaderNameEquals(n, name)) return v;
  return std::nullopt;
}

// ---- the curl side of one request ------------------------------------------------------------

struct WebRequest::Transfer {
  WebRequest* owner = nullptr;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpHeaderReader headers;
  double startedAt = 0;  // Time::realtimeSinceStartup at the start
  // The two flags tell PumpAsync why a callback stopped the transfer, since libcurl reports both
  // cases as the same write error.
  bool tooLarge = false;
  bool headersTooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The easy handle goes first: it still points at the header list, which libcurl does not copy.
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string& body = t->owner->response_.body;
    // Compares with the room left, not with a sum that could wrap. With a limit of 100 and 90
    // bytes held, a chunk of 10 fits and one of 11 is refused; the min keeps the subtraction from
    // going below zero.
    if (n >
        t->owner->options_.maxBodyBytes - std::min(body.size(), t->owner->options_.maxBodyBytes)) {
      t->tooLarge = true;
      return 0;  // libcurl ends the transfer with a write error
    }
    body.append(data, n);
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    // A new response (after a redirect) starts its body afresh.
    if (line.starts_with("HTTP/")) t->owner->response_.body.clear();
    if (!t->headers.Feed(line)) {
      t->headersTooLarge = true;
      return 0;
    }
    return n;
  }
};

namespace {

void EnsureCurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebRequest::WebRequest(std::string method, std::string url, HttpRequestOptions options)
    : method_(std::move(method)), url_(std::move(url)), options_(std::move(options)) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, HttpRequestOptions options) {
  std::shared_ptr<WebRequest> req(new WebRequest("GET", std::move(url), std::move(options)));
  return Start(std::move(req));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType, HttpRequestOptions options) {
  std::shared_ptr<WebRequest> req(new WebRequest("POST", std::move(url), std::move(options)));
  req->requestBody_ = std::move(body);
  req->contentType_ = std::move(contentType);
  return Start(std::move(req));
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string body,
                                            std::string contentType, HttpRequestOptions options) {
  std::shared_ptr<WebRequest> req(new WebRequest("PUT", std::move(url), std::move(options)));
  req->requestBody_ = std::move(body);
  req->contentType_ = std::move(contentType);
  return Start(std::move(req));
}

std::shared_ptr<WebRequest> WebRequest::Start(std::shared_ptr<WebRequest> req) {
  // The caller gets a request that is already done, not a null pointer. These exits come before
  // transfer_ is set, so Finish has nothing to release.
  auto fail = [&](HttpError e, std::string text) {
    req->response_.error = e;
    req->response_.errorText = std::move(text);
    req->Finish();
    return req;
  };
  if (Application::internetReachability() == NetworkReachability::NotReachable)
    return fail(HttpError::NoNetwork, "no network connection");
  NetModule* net = Runtime::GetModule<NetModule>();
  if (!net) return fail(HttpError::Other, "the net module is not running");

  EnsureCurlGlobal();
  auto t = std::make_unique<Transfer>();
  t->owner = req.get();
  t->easy = curl_easy_init();
  if (!t->easy) return fail(HttpError::Other, "could not create a transfer");
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, req->url_.c_str());
  // PumpAsync reads this back to find the finished handle's request in `active`.
  curl_easy_setopt(e, CURLOPT_PRIVATE, req.get());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, req->options_.followRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 8L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  // The frame clock enforces the limit (see NetModule::PumpAsync); libcurl gets the same limit on
  // the wall clock, so a transfer also ends when frames are slower than real time.
  float limit = std::max(req->options_.timeoutSeconds, 0.001f);
  // The limit is at least 1 ms, since libcurl takes 0 as no limit at all: a timeout of 0 s becomes
  // 0.001 s, and so 1 here.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limit * 1000.0f));
  // Lets libcurl refuse a body whose announced length is over the limit before reading it. OnBody
  // still guards bodies of unknown length, and a limit of 0, which libcurl reads as none.
  if (req->options_.maxBodyBytes < static_cast<size_t>(std::numeric_limits<curl_off_t>::max()))
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(req->options_.maxBodyBytes));

  bool hasContentType = false;
  for (const auto& [name, value] : req->options_.headers) {
    if (HeaderNameEquals(name, "Content-Type")) hasContentType = true;
    std::string line = name + ": " + value;
    t->headerList = curl_slist_append(t->headerList, line.c_str());
  }
  if (req->method_ == "POST" || req->method_ == "PUT") {
    // A Content-Type among the caller's own headers wins over the contentType argument, so the two
    // are not both sent.
    if (!hasContentType && !req->contentType_.empty()) {
      std::string line = "Content-Type: " + req->contentType_;
      t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    t->headerList = curl_slist_append(t->headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(req->requestBody_.size()));
    // libcurl keeps this pointer without copying the bytes, so requestBody_ must stay unchanged
    // until the transfer is released. The size given above lets the body contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, req->requestBody_.data());
    if (req->method_ == "PUT") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
  }
  if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
  t->startedAt = Time::realtimeSinceStartupAsDouble();
  // This must come before Add, which may reach into req->transfer_ at once. Moving the pointer
  // leaves the Transfer at its address, so the callback data and the error buffer given to libcurl
  // stay valid.
  req->transfer_ = std::move(t);
  // False means Hand has already finished the request with an error, so it must not be started as
  // a running operation.
  if (!net->Add(req)) return req;
  StartAsync(req);
  return req;
}

void WebRequest::Finish() {
  // Destroys the easy handle, so a caller whose handle is in the multi handle takes it out first.
  // The response stays with the request.
  transfer_.reset();
  MarkDone();
}

void WebRequest::Abort() {
  if (isDone()) return;
  if (NetModule* net = Runtime::GetModule<NetModule>()) net->Remove(this);
  response_.error = HttpError::Other;
  response_.errorText = "aborted";
  Finish();
}

// ---- the module -------------------------------------------------------------------------------

struct NetModule::State {
  CURLM* multi = nullptr;
  std::unordered_map<WebRequest*, std::shared_ptr<WebRequest>> active;  // inside the multi handle
  std::deque<std::shared_ptr<WebRequest>> waiting;  // started, not handed to libcurl yet
  size_t maxActive = 32;
  size_t maxStartsPerFrame = 2;
  size_t startedThisFrame = 0;

  bool CanStart() const {
    return active.size() < maxActive && startedThisFrame < maxStartsPerFrame;
  }
};

NetModule::NetModule() : s_(std::make_unique<State>()) {
  EnsureCurlGlobal();
  s_->multi = curl_multi_init();
}

NetModule::~NetModule() {
  // An engine reset ends what is still running; holders of the requests see them done.
  auto active = std::move(s_->active);
  s_->active.clear();
  for (auto& req : s_->waiting) active.emplace(req.get(), req);
  s_->waiting.clear();
  for (auto& [raw, req] : active) {
    if (s_->multi && req->transfer_) curl_multi_remove_handle(s_->multi, req->transfer_->easy);
    req->response_.error = HttpError::Other;
    req->response_.errorText = "the engine was reset";
    req->Finish();
  }
  if (s_->multi) curl_multi_cleanup(s_->multi);
}

// Includes requests still queued: 32 inside the multi handle and 5 waiting give 37.
size_t NetModule::activeCount() const {
  return s_->active.size() + s_->waiting.size();
}
size_t NetModule::waitingCount() const {
  return s_->waiting.size();
}

void NetModule::SetLimits(size_t maxActive, size_t maxStartsPerFrame) {
  // A limit of 0 would keep the queue from ever moving, so both are at least 1. Lowering maxActive
  // ends nothing that runs; new starts wait until the number falls below it.
  s_->maxActive = std::max<size_t>(maxActive, 1);
  s_->maxStartsPerFrame = std::max<size_t>(maxStartsPerFrame, 1);
}

bool NetModule::Add(const std::shared_ptr<WebRequest>& req) {
  // A request queues behind earlier ones even when there is room, which keeps the order of
  // arrival. With the default of 2 starts a frame, five requests made together go in as 2 now, 2
  // at the next pump and 1 at the one after.
  if (!s_->CanStart() || !s_->waiting.empty()) {
    s_->waiting.push_back(req);
    return true;
  }
  return Hand(req);
}

bool NetModule::Hand(const std::shared_ptr<WebRequest>& req) {
  ++s_->startedThisFrame;
  CURLMcode rc =
      s_->multi ? curl_multi_add_handle(s_->multi, req->transfer_->easy) : CURLM_OUT_OF_MEMORY;
  if (rc != CURLM_OK) {
    req->response_.error = HttpError::Other;
    req->response_.errorText = std::string("could not start: ") + curl_multi_strerror(rc);
    req->Finish();
    return false;
  }
  s_->active.emplace(req.get(), req);
  return true;
}

// Only detaches the request: the caller sets the error and calls Finish, and needs its own
// reference because `keep` ends with this call. A waiting request was never given to libcurl, so
// it needs no curl call.
void NetModule::Remove(WebRequest* req) {
  auto w = std::find_if(s_->waiting.begin(), s_->waiting.end(),
                        [&](const auto& r) { return r.get() == req; });
  if (w != s_->waiting.end()) {
    std::shared_ptr<WebRequest> keep = std::move(*w);
    s_->waiting.erase(w);
    return;
  }
  auto it = s_->active.find(req);
  if (it == s_->active.end()) return;
  std::shared_ptr<WebRequest> keep = std::move(it->second);  // alive while the caller finishes it
  s_->active.erase(it);
  if (keep->transfer_) curl_multi_remove_handle(s_->multi, keep->transfer_->easy);
}

namespace {

HttpError ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::Timeout;
    case CURLE_COULDNT_CONNECT:
      return HttpError::Refused;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpError::TooLarge;
    default:
      return HttpError::Other;
  }
}

}  // namespace

void NetModule::PumpAsync(float /*unscaledDt*/) {
  // New transfers enter a few a frame, so that many requests at once never stall one frame.
  s_->startedThisFrame = 0;
  while (!s_->waiting.empty() && s_->CanStart()) {
    std::shared_ptr<WebRequest> req = std::move(s_->waiting.front());
    s_->waiting.pop_front();
    Hand(req);
  }
  if (s_->active.empty()) return;
  int running = 0;
  // Does the work that is ready and returns without waiting. OnHeader and OnBody run inside this
  // call.
  curl_multi_perform(s_->multi, &running);

  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(s_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    char* priv = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
    auto it = s_->active.find(reinterpret_cast<WebRequest*>(priv));
    if (it == s_->active.end()) continue;
    std::shared_ptr<WebRequest> req = std::move(it->second);
    s_->active.erase(it);
    WebRequest::Transfer& t = *req->transfer_;
    HttpResponse& r = req->response_;
    // Copied now, because removing the handle below invalidates `msg`.
    CURLcode code = msg->data.result;
    curl_multi_remove_handle(s_->multi, t.easy);

    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    r.headers = t.headers.take();
    if (code == CURLE_OK) {
      // A complete answer is CURLE_OK whatever its status, so the status is judged here. A 404 is
      // an error and keeps its body; a 304 is one only when followRedirects is off.
      if (r.status >= 400 || (r.status >= 300 && !req->options_.followRedirects)) {
        r.error = HttpError::HttpStatus;
        r.errorText = "HTTP status " + std::to_string(r.status);
      }
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      // A chunk refused by OnBody comes back as a write error, which ErrorOf would turn into
      // Other, so the flag is tested first.
      r.error = HttpError::TooLarge;
      r.errorText =
          "the body is larger than " + std::to_string(req->options_.maxBodyBytes) + " bytes";
    } else if (t.headersTooLarge) {
      r.error = HttpError::TooLarge;
      r.errorText = "the response headers are too large";
    } else {
      r.error = ErrorOf(code);
      r.errorText = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    }
    if (r.error == HttpError::TooLarge) r.body.clear();
    req->Finish();
  }

  // Time-outs on the frame clock's real time.
  double now = Time::realtimeSinceStartupAsDouble();
  // Gathered first, because Remove changes the containers being walked; these copies also keep
  // each request alive until Finish. startedAt is set in Start, so time spent in the queue counts
  // towards the limit.
  std::vector<std::shared_ptr<WebRequest>> expired;
  for (auto& req : s_->waiting)
    if (now - req->transfer_->startedAt >= static_cast<double>(req->options_.timeoutSeconds))
      expired.push_back(req);
  for (auto& [raw, req] : s_->active)
    if (now - req->transfer_->startedAt >= static_cast<double>(req->options_.timeoutSeconds))
      expired.push_back(req);
  for (auto& req : expired) {
    Remove(req.get());
    req->response_.status = 0;
    req->response_.error = HttpError::Timeout;
    req->response_.errorText =
        fmt::format("no answer from {} within {:g} s", req->url_, req->options_.timeoutSeconds);
    req->Finish();
  }
}

namespace {
const bool kNetModuleRegistered =
    Runtime::RegisterModule(typeid(NetModule), 50, [] { return std::make_unique<NetModule>(); });
}  // namespace

}  // namespace engine
