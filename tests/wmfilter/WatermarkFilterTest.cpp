// psdlg-watermark-filter run as the server runs it (a process, the job
// options as its fifth argument, the job on standard input or as a file),
// its output rendered with Ghostscript.
#include "wmfilter/WatermarkFilter.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/shell/ChildProcess.h"
#include "psdriver/Ghostscript.h"
#include "support/PageImages.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using test_support::Outcome;
using test_support::RgbPage;

const std::string kFilter = std::string(PSDLG_BINARY_DIR) + "/wmfilter/psdlg-watermark-filter";
// At 24 dpi a point is a third of a pixel, which keeps the rendered pages small. Every pixel
// position below is converted from points with this value.
constexpr int kDpi = 24;

// Three pages without any DSC comment, each in its own save and restore and
// each setting its page size again (which restarts the device's page
// count), with a black square over the page's centre.
constexpr const char* kBarePages =
    "%!\n"
    "/Helvetica findfont 40 scalefont setfont\n"
    "1 1 3 { save exch << /PageSize [595 842] >> setpagedevice\n"
    "  40 760 moveto (Seite ) show 3 string cvs show\n"
    "  247 371 100 100 rectfill\n"
    "  showpage restore } for\n";

// Each test gets its own temporary folder. Filter writes out.ps and RenderOutput renders that
// file, so Filter must run first. Each call overwrites out.ps, out.ppm and err.txt.
class WatermarkFilterTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dir_.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Reads the whole file as bytes; a missing file gives an empty string.
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The filter on `job` (a file given as the sixth argument, or on standard
  // input); its output in out.ps.
  Outcome Filter(const std::string& options, const std::string& job, bool stdinJob = false) {
    // Arguments in the server's order: job 7, user, title, copies 1, then the options. The single
    // quotes keep the options as one fifth argument and pass backslashes through literally. The
    // job is either a sixth argument or redirected to standard input.
    std::string command = kFilter + " 7 user title 1 '" + options + "'" + (stdinJob ? " < " : " ") + job + " > " +
                          dir_.File("out.ps");
    // Standard error goes to err.txt and comes back in the outcome's err.
    return test_support::RunShell(command, dir_.File("err.txt"));
  }
  // Ghostscript renders out.ps at kDpi into raw PPM pages. EXPECT rather than ASSERT records a
  // render failure and still returns what was read, so the callers' page-count assertions stop the
  // test.
  std::vector<RgbPage> RenderOutput() {
    std::string error;
    EXPECT_TRUE(psdriver::RenderPostScript(dir_.File("out.ps"), dir_.File("out.ppm"), "ppmraw", kDpi, &error))
        << error;
    return test_support::ReadPpmPages(dir_.File("out.ppm"));
  }
  test_support::TempDir dir_{"psdlg-wmfilter"};
};

// Counts red pixels anywhere on the page.
int Red(const RgbPage& page) { return test_support::FindInk(page, test_support::IsRed).count; }
// Red ink inside the black square in the page's centre.
int RedInTheSquare(const RgbPage& page) {
  // The black square fills 247..347 by 371..471 points; this box is 5 points inside it.
  // PostScript's y runs up and the image's runs down, so y is taken from 842. At 24 dpi: x 252→84
  // to 342→114, y (842−466)=376→125 to 466→155.
  int x0 = 252 * kDpi / 72, y0 = (842 - 466) * kDpi / 72, x1 = 342 * kDpi / 72, y1 = (842 - 376) * kDpi / 72;
  return test_support::FindInk(page, test_support::IsRed, x0, y0, x1, y1).count;
}

// Each case runs twice, once with the job as a file and once on standard input.
TEST_F(WatermarkFilterTest, AJobWithoutDscCommentsGetsTheWatermarkOnEachPageOrOnlyTheFirst) {
  const std::string job = Write("bare.ps", kBarePages);
  struct Case {
    const char* options;
    bool onlyFirst;
  } cases[] = {
      {"psdlg-watermark-text=TEST psdlg-watermark-color=red", false},
      {"psdlg-watermark-text=TEST psdlg-watermark-color=red psdlg-watermark-first-page-only=true", true},
  };
  for (const Case& c : cases) {
    for (bool stdinJob : {false, true}) {
      Outcome r = Filter(c.options, job, stdinJob);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      std::vector<RgbPage> pages = RenderOutput();
      ASSERT_EQ(pages.size(), 3u) << c.options;
      for (std::size_t p = 0; p < 3; ++p) {
        // The first page always gets the watermark; the others only when the case does not ask for
        // the first page alone.
        bool wanted = p == 0 || !c.onlyFirst;
        if (wanted) {
          EXPECT_GT(Red(pages[p]), 40) << c.options << ", page " << p + 1;
        } else {
          EXPECT_EQ(Red(pages[p]), 0) << c.options << ", page " << p + 1;
        }
        // More than 1000 black pixels shows that the page's own text and square survived the
        // filter.
        EXPECT_GT(test_support::FindInk(pages[p], test_support::IsBlack).count, 1000) << "the page's own content";
      }
    }
  }
}

TEST_F(WatermarkFilterTest, InTheBackgroundThePagesContentCoversTheWatermarkOtherwiseItLiesOnTop) {
  const std::string job = Write("bare.ps", kBarePages);
  // Without a background option the test expects the watermark beneath the content. Angle 0 keeps
  // the text horizontal across the page's centre, where the square lies.
  ASSERT_EQ(Filter("psdlg-watermark-text=XXXXX psdlg-watermark-color=red psdlg-watermark-angle=0", job).status, 0);
  std::vector<RgbPage> pages = RenderOutput();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_GT(Red(pages[0]), 40);
  EXPECT_EQ(RedInTheSquare(pages[0]), 0) << "beneath the black square";

  ASSERT_EQ(Filter("psdlg-watermark-text=XXXXX psdlg-watermark-color=red psdlg-watermark-angle=0 "
                   "psdlg-watermark-background=false",
                   job)
                .status,
            0);
  pages = RenderOutput();
  ASSERT_EQ(pages.size(), 3u);
  // More than 10 red pixels inside the square shows the text now lies over the black.
  EXPECT_GT(RedInTheSquare(pages[0]), 10) << "over the black square";
}

TEST_F(WatermarkFilterTest, AHugeTextIsCutToSixtyThreeCharactersAndPrinted) {
  const std::string job = Write("bare.ps", kBarePages);
  // 8 points of a monospaced face: 63 characters are 63 x 4.8 points wide.
  Outcome r = Filter("psdlg-watermark-text=" + std::string(100000, 'W') +
                         " psdlg-watermark-color=red psdlg-watermark-size=8 psdlg-watermark-angle=0 "
                         "psdlg-watermark-background=false",
                     job);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<RgbPage> pages = RenderOutput();
  ASSERT_EQ(pages.size(), 3u);
  test_support::InkBox ink = test_support::FindInk(pages[2], test_support::IsRed);
  // 63 × 4.8 = 302.4 points; at 24 dpi that is 100.8 pixels, with a tolerance of 4 pixels.
  const double width = 63 * 4.8 * kDpi / 72;
  // maxX − minX + 1 counts the pixel columns from the first red column to the last, both included.
  EXPECT_NEAR(ink.maxX - ink.minX + 1, width, 4) << "63 characters wide";
}

TEST_F(WatermarkFilterTest, BadInputPrintsTheJobUnchangedWithAWarning) {
  // The same bare pages, wrapped in a DSC header and an %%EOF line.
  const std::string ps = std::string("%!PS-Adobe-3.0\n%%EndComments\n") + kBarePages + "%%EOF\n";
  const std::string pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
  struct Case {
    const char* what;
    std::string options;
    std::string job;
    const char* warning;  // nullptr: no warning at all
  } cases[] = {
      {"no watermark options", "copies=1 sides=one-sided", ps, nullptr},
      {"no watermark options, not PostScript", "", pdf, nullptr},
      {"no watermark options, empty job", "", "", nullptr},
      {"a PDF job", "psdlg-watermark-text=TEST", pdf, "the job is not PostScript"},
      {"an empty job", "psdlg-watermark-text=TEST", "", "the job is not PostScript"},
      {"text only, not PostScript", "psdlg-watermark-text=TEST", "hello\n", "the job is not PostScript"},
      {"an empty text", "psdlg-watermark-text= psdlg-watermark-size=20", ps, "the watermark text is empty"},
      {"out of range", "psdlg-watermark-text=TEST psdlg-watermark-angle=720", ps, "0 to 360"},
      {"malformed", "psdlg-watermark-text=TEST psdlg-watermark-size=big", ps, "4 to 350"},
      {"unknown", "psdlg-watermark-text=TEST psdlg-watermark-opacity=3", ps, "unknown job option"},
      {"a missing font", "psdlg-watermark-text=TEST psdlg-watermark-font=No\\ Such\\ Face", ps,
       "the font 'No Such Face' is not installed"},
  };
  for (const Case& c : cases) {
    const std::string job = Write("job", c.job);
    Outcome r = Filter(c.options, job);
    EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
    // Whatever the case, with or without a warning, the output must be the job file unchanged.
    EXPECT_TRUE(Read(dir_.File("out.ps")) == c.job) << c.what << ": the job is passed on byte for byte";
    if (!c.warning) {
      EXPECT_EQ(r.err, "") << c.what;
    } else {
      // rfind(prefix, 0) == 0 tests that standard error begins with the prefix.
      EXPECT_EQ(r.err.rfind("WARNING: psdlg-watermark-filter: ", 0), 0u) << c.what << ": " << r.err;
      EXPECT_NE(r.err.find(c.warning), std::string::npos) << c.what << ": " << r.err;
      // Exactly one newline: the warning is a single line.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    }
  }
}

TEST_F(WatermarkFilterTest, AJobThatCannotBeReadFailsWithAnError) {
  // A job file that does not exist ends with status 1 and an ERROR line.
  Outcome r = test_support::RunShell(kFilter + " 1 u t 1 'psdlg-watermark-text=A' " + dir_.File("missing.ps"),
                                     dir_.File("err.txt"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("ERROR: psdlg-watermark-filter: cannot open the job file", 0), 0u) << r.err;
  // With only three arguments after the program name, the filter prints its usage and exits with
  // 1.
  r = test_support::RunShell(kFilter + " 1 u t", dir_.File("err.txt"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Usage:"), std::string::npos) << r.err;
}

TEST(HookPositionTest, TheHookGoesIntoTheSetupElseBeforeTheFirstPageElseAfterTheHeader) {
  struct Case {
    const char* what;
    std::string job;
    std::string before;  // the text the hook is put in front of
  } cases[] = {
      {"setup", "%!PS-Adobe-3.0\n%%EndComments\n%%BeginSetup\nx\n%%EndSetup\n%%Page: 1 1\n", "%%EndSetup\n"},
      {"no setup", "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n%%EndProlog\n%%Page: 1 1\nshowpage\n",
       "%%Page: 1 1\n"},
      {"no DSC", "%!\n% a comment\n/x 1 def showpage\n", "/x 1 def"},
      {"header without code", "%!PS\n%%Title: t\n", ""},
      {"CR LF", "%!PS-Adobe-3.0\r\n%%EndComments\r\n%%EndSetup\r\n", "%%EndSetup\r\n"},
      {"CR", "%!PS-Adobe-3.0\r%%EndComments\r%%EndSetup\r", "%%EndSetup\r"},
      {"no line end", "%!PS-Adobe-3.0 showpage", ""},
  };
  for (const Case& c : cases) {
    // true passes the whole job. The checks after the loop pass false for part of a job, where the
    // result may be npos until enough has been read.
    std::size_t at = wmfilter::HookPosition(c.job, true);
    ASSERT_NE(at, std::string::npos) << c.what;
    EXPECT_EQ(c.job.substr(at, c.before.size()), c.before) << c.what;
    EXPECT_EQ(at + c.before.size() == c.job.size(), c.job.find(c.before, at) + c.before.size() == c.job.size());
  }
  // Part of a job: the place is not known before the setup ends or a page
  // begins, or a line is whole.
  EXPECT_EQ(wmfilter::HookPosition("%!PS-Adobe-3.0\n%%BeginSetup\nx\n", false), std::string::npos);
  // A DSC line that is cut off before its end gives no position yet.
  EXPECT_EQ(wmfilter::HookPosition("%!PS-Adobe-3.0\n%%EndSet", false), std::string::npos);
  EXPECT_EQ(wmfilter::HookPosition("%!PS-Adobe-3.0\r", false), std::string::npos);
}

TEST(HookPositionTest, ThePostScriptMayFollowAPrinterJobLanguageHeader) {
  struct Case {
    std::string job;
    bool postScript;  // it starts at its "%!"
  } cases[] = {
      {"%!PS", true},
      {"\x04%!PS", true},
      {"\x1b%-12345X@PJL JOB\n@PJL ENTER LANGUAGE = POSTSCRIPT\n%!PS-Adobe-3.0\n", true},
      {"\x1b%-12345X%!PS-Adobe-3.0\n", true},
      {"\x1b%-12345X@PJL\r\n@PJL SET COPIES=2\r\n\x1b%-12345X%!PS", true},
      {"\x1b%-12345X@PJL JOB\n@PJL ENTER LANGUAGE = PCL\n\x1b" "E", false},
      {"%PDF-1.4", false},
      {"x%!PS", false},
      {"", false},
  };
  // PostScriptStart must return where the "%!" begins: after a leading \x04 byte or the Printer
  // Job Language header. It must return npos for PCL, PDF, any other leading byte or an empty job.
  for (const Case& c : cases)
    EXPECT_EQ(wmfilter::PostScriptStart(c.job), c.postScript ? c.job.find("%!") : std::string::npos) << c.job;
}

}  // namespace
