#include "engine/net/multipart_form.h"

#include <utility>

namespace engine {

namespace {

// Quotes and line breaks cannot stand in a quoted header value: they are escaped as browsers do.
std::string QuotedValue(std::string_view v) {
  std::string out;
  out.reserve(v.size());
  for (char c : v) {
    if (c == '"')
      out += "%22";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else
      out += c;
  }
  return out;
}

}  // namespace

void MultipartForm::AddField(std::string name, std::string value) {
  Add(Part{std::move(name), std::move(value), {}, {}, false});
}

void MultipartForm::AddBinaryData(std::string name, std::string data, std::string fileName,
                                  std::string contentType) {
  Add(Part{std::move(name), std::move(data), std::move(fileName), std::move(contentType), true});
}

void MultipartForm::Add(Part part) {
  parts_.push_back(std::move(part));
  boundary_.clear();
}

const std::string& MultipartForm::boundary() const {
  if (!boundary_.empty()) return boundary_;
  // A counter suffix until no part holds the boundary: deterministic and always found.
  for (unsigned n = 0;; ++n) {
    std::string candidate = "----CoverlineFormBoundary" + std::to_string(n);
    bool clash = false;
    for (const Part& p : parts_)
      if (p.data.find(candidate) != std::string::npos) {
        clash = true;
        break;
      }
    if (!clash) {
      boundary_ = std::move(candidate);
      return boundary_;
    }
  }
}

std::string MultipartForm::ContentType() const {
  return "multipart/form-data; boundary=" + boundary();
}

std::string MultipartForm::Body() const {
  const std::string& b = boundary();
  std::string body;
  for (const Part& p : parts_) {
    body += "--" + b + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + QuotedValue(p.name) + "\"";
    if (p.isFile) body += "; filename=\"" + QuotedValue(p.fileName) + "\"";
    body += "\r\n";
    if (p.isFile) body += "Content-Type: " + p.contentType + "\r\n";
    body += "\r\n";
    body += p.data;
    body += "\r\n";
  }
  body += "--" + b + "--\r\n";
  return body;
}

}  // namespace engine
