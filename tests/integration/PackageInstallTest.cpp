// The Debian package: built with CPack from this tree, unpacked into a
// temporary root, and the headless demo run from there with the installed
// programs, help file and examples.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using test_support::Outcome;

// The command's standard output and standard error together in `out`.
Outcome Shell(const std::string& command) { return test_support::RunShell(command + " 2>&1"); }

std::string Quote(const std::string& s) { return "'" + s + "'"; }

TEST(PackageInstallTest, ThePackageInstallsAndRunsTheHeadlessDemo) {
  test_support::TempDir dir("psdlg-package");
  ASSERT_FALSE(dir.path().empty());
  const std::string packages = dir.File("packages"), root = dir.File("root");

  Outcome cpack = Shell("cd " + Quote(PSDLG_BINARY_DIR) + " && cpack -G DEB -B " + Quote(packages));
  ASSERT_EQ(cpack.status, 0) << cpack.out;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(packages))
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  ASSERT_FALSE(deb.empty()) << cpack.out;
  Outcome unpack = Shell("dpkg-deb -x " + Quote(deb) + " " + Quote(root));
  ASSERT_EQ(unpack.status, 0) << unpack.out;

  const std::string bin = root + "/usr/bin", data = root + "/usr/share/psdlg";
  for (const std::string& file : {bin + "/psdlg", bin + "/wmrender", bin + "/psdriver", data + "/psdlg.html",
                                  data + "/examples/KVXCL24.ppd", data + "/examples/KVXML16.ppd",
                                  data + "/examples/DEMO.reg", data + "/examples/demo-setup.sh",
                                  data + "/examples/demo.script", root + "/usr/lib/cups/filter/psdlg-watermark-filter",
                                  root + "/usr/share/man/man1/psdriver.1", root + "/usr/share/man/man1/psdlg.1",
                                  root + "/usr/share/man/man1/wmrender.1",
                                  root + "/usr/share/man/man8/psdlg-watermark-filter.8",
                                  root + "/usr/share/doc/psdlg/copyright"}) {
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  }
  // The filter from the package passes a job without watermark options on.
  Outcome filtered = Shell("echo '%!PS' | " + Quote(root + "/usr/lib/cups/filter/psdlg-watermark-filter") + " 1 u t 1 ''");
  EXPECT_EQ(filtered.status, 0);
  EXPECT_EQ(filtered.out, "%!PS\n");

  // One version: the package's is the one psdriver reports.
  Outcome version = Shell("dpkg-deb -f " + Quote(deb) + " Version");
  Outcome reported = Shell(Quote(bin + "/psdriver") + " --version");
  EXPECT_EQ(reported.status, 0);
  EXPECT_EQ(reported.out, "psdriver " + version.out) << "package version " << version.out;

  // The headless demo with nothing from the build tree: the installed
  // psdriver finds the installed psdlg and wmrender beside itself.
  const std::string env = "env -u PSDLG_PATH -u WMRENDER_PATH -u PSDLG_UI -u PSDLG_SCRIPT -u DISPLAY PATH=/usr/bin:/bin"
                          " PSDLG_REGISTRY=" + Quote(dir.File("registry.sqlite")) +
                          " PSDLG_DDE_DIR=" + Quote(dir.File("dde")) + " ";
  Outcome setup = Shell(env + "sh " + Quote(data + "/examples/demo-setup.sh") + " " + Quote(bin + "/psdriver"));
  ASSERT_EQ(setup.status, 0) << setup.out;
  Outcome demo = Shell(env + Quote(bin + "/psdriver") + " properties --printer DEMO --script " +
                       Quote(data + "/examples/demo.script") + " --diff");
  EXPECT_EQ(demo.status, 0) << demo.out;
  EXPECT_EQ(demo.out.rfind("OK\npsdlg exit status 0\n", 0), 0u) << demo.out;
  EXPECT_NE(demo.out.find("\norientation=2\n"), std::string::npos) << demo.out;
  EXPECT_NE(demo.out.find("\npagesPerSheet=2\n"), std::string::npos) << demo.out;

  Outcome watermark = Shell(env + Quote(bin + "/psdriver") + " watermark --printer DEMO --text ENTWURF --out " +
                            Quote(dir.File("watermark.ps")));
  EXPECT_EQ(watermark.status, 0) << watermark.out;
  std::ifstream ps(dir.File("watermark.ps"));
  std::string head(std::istreambuf_iterator<char>(ps), {});
  EXPECT_EQ(head.rfind("%!PS", 0), 0u) << watermark.out;
}

}  // namespace
