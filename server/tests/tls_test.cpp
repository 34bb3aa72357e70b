// The service over HTTPS with the certificate and key of its settings, and the game's client
// refusing a peer it cannot verify.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/analytics/analytics_event.h"
#include "platform/analytics/analytics_service_client.h"
#include "server/tests/test_server.h"
#include "tests/support/engine_fixture.h"

namespace {

// A self-signed certificate for 127.0.0.1 and its key, written as PEM files.
bool WriteSelfSigned(const std::filesystem::path& cert, const std::filesystem::path& key) {
  // OpenSSL objects are plain pointers here: pkey and x belong to this function, and both are
  // freed at its end, whichever files could be written.
  EVP_PKEY* pkey = EVP_RSA_gen(2048);
  if (!pkey) return false;
  X509* x = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  // The offsets are seconds from now. Starting a minute in the past keeps a certificate made this
  // instant from counting as not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(x), -60);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, pkey);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, and the key below signs its own certificate, which is
  // what makes it self-signed.
  X509_set_issuer_name(x, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  // The clients connect to an address and not to a host name, so the alternative name has to be an
  // IP entry for the peer check to match.
  X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
  // X509_add_ext stores a copy, so san still belongs to this function and is freed next.
  X509_add_ext(x, san, -1);
  X509_EXTENSION_free(san);
  // Signing comes last because the signature covers the names, dates, key and extensions set
  // above; a later change would invalidate it.
  X509_sign(x, pkey, EVP_sha256());
  bool ok = false;
  if (FILE* f = std::fopen(cert.c_str(), "wb")) {
    ok = PEM_write_X509(f, x) == 1;
    std::fclose(f);
  }
  if (FILE* f = std::fopen(key.c_str(), "wb")) {
    // Success needs both files: if the certificate was not written, ok stays false and no key is
    // written.
    ok = ok && PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(f);
  }
  X509_free(x);
  EVP_PKEY_free(pkey);
  return ok;
}

class TlsTest : public coverline::testing::EngineTest {
 protected:
  // Empty until the test has written its certificate, since a TestServer starts serving in its
  // constructor.
  std::optional<server::testing::TestServer> server_;
};

TEST_F(TlsTest, WithACertificateTheServiceSpeaksHttpsAndTheGameVerifiesItsPeer) {
  const auto folder = server::testing::MakeTempFolder();
  server::Settings settings = server::testing::TestSettings(folder);
  settings.tlsCertificate = folder / "cert.pem";
  settings.tlsKey = folder / "key.pem";
  ASSERT_TRUE(WriteSelfSigned(settings.tlsCertificate, settings.tlsKey));
  server_.emplace(settings);
  // rfind from position 0 is a prefix test; the port is left out because it differs from run to
  // run.
  ASSERT_EQ(server_->url().rfind("https://127.0.0.1:", 0), 0u) << server_->url();

  // A client that trusts the certificate is served.
  httplib::SSLClient trusting("127.0.0.1", server_->port());
  // Being self-signed, the certificate serves as its own authority.
  trusting.set_ca_cert_path(settings.tlsCertificate.c_str());
  trusting.enable_server_certificate_verification(true);
  auto health = trusting.Get("/health");
  ASSERT_TRUE(health) << httplib::to_string(health.error());
  EXPECT_EQ(health->status, 200);

  // The game's client verifies peers: a certificate no authority signed is refused, and the
  // events stay queued.
  AnalyticsSettings s;
  s.devKey = server::testing::kDevKey;
  s.collectUrl = server_->url() + "/analytics/collect";
  auto client = std::make_unique<AnalyticsServiceClient>(dataDir() / "analytics");
  client->Start(s);
  // Taken before the move: Install receives the pointer, while the test goes on using the same
  // object through c.
  AnalyticsServiceClient& c = *client;
  AnalyticsClient::Install(std::move(client));
  c.RecordEvent(AnalyticsEvent("loadGame"));
  c.Upload();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Runs the engine until a retry is scheduled, which is how the failed upload shows. If five
  // seconds pass without one, the check after the loop fails.
  while (c.RetryIn() <= 0 && std::chrono::steady_clock::now() < end) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GT(c.RetryIn(), 0);
  EXPECT_EQ(c.QueuedCount(), 1u);
  EXPECT_EQ(server_->store().EventCount(), 0u);
}

TEST(TlsSettingsTest, ACertificateThatDoesNotLoadStopsTheStart) {
  const auto folder = server::testing::MakeTempFolder();
  server::Settings settings = server::testing::TestSettings(folder);
  settings.tlsCertificate = folder / "missing.pem";
  settings.tlsKey = folder / "missing-key.pem";
  auto store = server::OpenSqliteStore(settings.DatabaseFile());
  server::Service service(settings, *store);
  // Only Start() stands inside the check, so opening the store and constructing the service must
  // succeed even with these paths.
  EXPECT_THROW(service.Start(), std::runtime_error);
  std::filesystem::remove_all(folder);
}

}  // namespace
