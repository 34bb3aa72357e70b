// The multipart form body: parts in order with their names, file names and types, a boundary
// that no content holds, and names that cannot break out of their header.

#include <string>

#include <gtest/gtest.h>

#include "engine/net/multipart_form.h"

namespace {

using engine::MultipartForm;

TEST(MultipartFormTest, PartsFollowEachOtherInOrderBetweenBoundaries) {
  MultipartForm form;
  form.AddField("user", "p");
  form.AddBinaryData("file", "a\r\nb", "t1_datos.txt", "text/txt");
  const std::string b = form.boundary();
  EXPECT_EQ(form.ContentType(), "multipart/form-data; boundary=" + b);
  EXPECT_EQ(form.Body(),
            "--" + b + "\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\np\r\n--" + b +
                "\r\nContent-Disposition: form-data; name=\"file\"; "
                "filename=\"t1_datos.txt\"\r\nContent-Type: text/txt\r\n\r\na\r\nb\r\n--" +
                b + "--\r\n");
}

TEST(MultipartFormTest, TheBoundaryIsNeverInsideAPart) {
  MultipartForm plain;
  plain.AddField("x", "1");
  MultipartForm form;
  form.AddBinaryData("file", "--" + plain.boundary() + "\r\n", "f.txt");
  EXPECT_NE(form.boundary(), plain.boundary());
  // Once opening the part, once closing the form.
  const std::string body = form.Body();
  size_t count = 0;
  for (size_t at = body.find(form.boundary()); at != std::string::npos;
       at = body.find(form.boundary(), at + 1))
    ++count;
  EXPECT_EQ(count, 2u);
}

TEST(MultipartFormTest, QuotesAndLineBreaksInNamesAreEscaped) {
  MultipartForm form;
  form.AddBinaryData("a\"b", "x", "evil\"\r\nContent-Type: text/html.txt");
  const std::string body = form.Body();
  EXPECT_NE(body.find("name=\"a%22b\""), std::string::npos);
  EXPECT_NE(body.find("filename=\"evil%22%0D%0AContent-Type: text/html.txt\""), std::string::npos);
  EXPECT_EQ(body.find("\r\nContent-Type: text/html"), std::string::npos);
}

TEST(MultipartFormTest, AnEmptyFormIsTheClosingBoundaryAlone) {
  MultipartForm form;
  EXPECT_TRUE(form.empty());
  EXPECT_EQ(form.Body(), "--" + form.boundary() + "--\r\n");
}

}  // namespace
