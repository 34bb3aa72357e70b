#pragma once
// A multipart/form-data body for WebRequest::Post: text fields and files, in the order added.
//
//   MultipartForm form;
//   form.AddBinaryData("file", bytes, "report.txt", "text/plain");
//   WebRequest::Post(url, form.Body(), form.ContentType());
//
// The boundary is chosen so that no part's content holds it.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MultipartForm {
 public:
  void AddField(std::string name, std::string value);
  void AddBinaryData(std::string name, std::string data, std::string fileName,
                     std::string contentType = "application/octet-stream");

  bool empty() const { return parts_.empty(); }
  size_t size() const { return parts_.size(); }
  // "multipart/form-data; boundary=...".
  std::string ContentType() const;
  // The encoded body (CRLF line ends; an empty form is the closing boundary alone).
  std::string Body() const;
  const std::string& boundary() const;

 private:
  struct Part {
    std::string name, data, fileName, contentType;
    bool isFile = false;
  };
  void Add(Part part);
  std::vector<Part> parts_;
  mutable std::string boundary_;
};

}  // namespace engine
