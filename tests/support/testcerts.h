#pragma once

#include <QString>

namespace zuva::testsupport {

// Certificates made at test time with the openssl command line, in dir:
//   ca.crt / ca.key         a test certificate authority
//   good.crt / good.key     signed by it for 127.0.0.1 and localhost
//   wrong.crt / wrong.key   signed by it for wrong.example only
//   self.crt / self.key     self-signed for 127.0.0.1 (trusted by nobody)
// Returns an empty text on success, else what failed.
// Needs the openssl command (see missingTool()).
QString makeTestCertificates(const QString &dir);

} // namespace zuva::testsupport
