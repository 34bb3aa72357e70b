#pragma once
// HTTP requests driven by the frame loop.
//
//   auto req = WebRequest::Get("https://example.org/news");
//   co_await req;                       // inside a routine
//   if (req->response().ok()) Use(req->response().body);
//
// A request starts at once and is carried by libcurl's multi interface, which the net module
// pumps once a frame (nothing blocks the frame, no thread per request). TLS peers and host names
// are verified. Without network (Application::internetReachability() is NotReachable) a request
// ends at once with NoNetwork and never touches the wire.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/async_operation.h"

namespace engine {

enum class HttpError { None, NoNetwork, Timeout, Refused, HttpStatus, TooLarge, Other };

// "None", "NoNetwork", ... for logs.
const char* HttpErrorName(HttpError e);

struct HttpResponse {
  int status = 0;                                            // 0 when no answer
  std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
  std::string body;
  HttpError error = HttpError::None;  // HttpStatus for status >= 400 (or a redirect not followed)
  std::string errorText;

  // The first header of that name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
  bool ok() const { return error == HttpError::None; }
};

struct HttpRequestOptions {
  std::vector<std::pair<std::string, std::string>> headers;
  float timeoutSeconds = 30;               // whole transfer, connection included
  size_t maxBodyBytes = 16 * 1024 * 1024;  // larger bodies end in TooLarge
  // Redirects are followed (at most 8) unless this is cleared; then a redirect is the answer,
  // with error HttpStatus: nothing the request carries goes on to the place it names.
  bool followRedirects = true;
};

class NetModule;

class WebRequest : public AsyncOperation {
 public:
  static std::shared_ptr<WebRequest> Get(std::string url, HttpRequestOptions options = {});
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                          std::string contentType, HttpRequestOptions options = {});
  // Sends a whole resource to be stored at the URL.
  static std::shared_ptr<WebRequest> Put(std::string url, std::string body, std::string contentType,
                                         HttpRequestOptions options = {});

  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Valid once isDone().
  const HttpResponse& response() const { return response_; }
  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  // Ends a running request with error Other ("aborted"); nothing happens once it is done.
  void Abort();

  // The net module drives the transfer; the frame's pump has nothing to add.
  void Pump() override {}

 private:
  friend class NetModule;
  struct Transfer;  // the curl side, in web_request.cpp

  WebRequest(std::string method, std::string url, HttpRequestOptions options);
  static std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> req);
  void Finish();  // marks done and releases the transfer

  std::string method_;
  std::string url_;
  std::string requestBody_;
  std::string contentType_;
  HttpRequestOptions options_;
  HttpResponse response_;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine
