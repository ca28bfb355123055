// Watermarks on real printouts: a private cupsd whose filter folder holds
// the system's filters and ours, a queue of our example PPD whose device is
// a file, jobs sent with lp (PostScript, and PDF through the system's
// PDF-to-PostScript filter), and the printed file rendered with Ghostscript.
// Where the watermark's pixels stand is compared with the renderer's own
// page for the same watermark.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Printer.h"
#include "platform/shell/ChildProcess.h"
#include "psdriver/Ghostscript.h"
#include "support/DemoPrinter.h"
#include "support/PageImages.h"
#include "support/PrivateCupsd.h"
#include "support/ShellCommand.h"
#include "support/TempDir.h"
#include "wmrender/Renderer.h"
#include "wmrender/WatermarkSettings.h"

namespace fs = std::filesystem;

namespace {

// The built filter, which MakeServerBin copies into the private server's filter folder under the
// name the PPD's *cupsFilter line uses.
const std::string kFilter = std::string(PSDLG_BINARY_DIR) + "/wmfilter/psdlg-watermark-filter";
const std::string kExamples = std::string(PSDLG_SOURCE_DIR) + "/examples/";
// The system's CUPS server folder: MakeServerBin links each of its entries, and each of its
// filters, into the test's own server folder.
const std::string kSystemServerBin = "/usr/lib/cups";
// Both Render and ExpectedInk use this resolution: an A4 page of 595 x 842 points becomes 297.5 x
// 421 pixels, so pixel = point * 36 / 72.
constexpr int kDpi = 36;  // rendering resolution of the printed pages

using test_support::kPsdriver;
using test_support::Outcome;
using test_support::ReadFile;
using ::testing::HasSubstr;
using ::testing::Not;
using test_support::RgbPage;

// The printed file with the job's number in the printer job language
// header ("DISPLAY = \"7 root job\"") replaced by "#": two jobs of the same
// file differ in nothing else.
std::string WithoutJobNumber(std::string printed) {
  // Only the first DISPLAY header is touched: the text from after its opening quote up to the next
  // space becomes "#", so "DISPLAY = \"7 root job\"" turns into "DISPLAY = \"# root job\"".
  const std::string key = "DISPLAY = \"";
  std::size_t at = printed.find(key);
  // A printout without the header, or with no space after the number, comes back unchanged.
  if (at == std::string::npos) return printed;
  at += key.size();
  std::size_t end = printed.find(' ', at);
  if (end != std::string::npos) printed.replace(at, end - at, "#");
  return printed;
}

// Three A4 pages, each with its number in big black letters at the top left.
constexpr const char* kThreePages =
    "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n"
    "%%BeginProlog\n/F { /Helvetica findfont 40 scalefont setfont } bind def\n%%EndProlog\n"
    "%%BeginSetup\n<< /PageSize [595 842] >> setpagedevice\n%%EndSetup\n"
    "%%Page: 1 1\nF 40 760 moveto (Seite 1) show showpage\n"
    "%%Page: 2 2\nF 40 760 moveto (Seite 2) show showpage\n"
    "%%Page: 3 3\nF 40 760 moveto (Seite 3) show showpage\n"
    "%%EOF\n";

// A failed render is reported without stopping the test, so the caller may get fewer pages than it
// expects and fail on the page count instead.
std::vector<RgbPage> Render(const std::string& ps, const std::string& ppm) {
  std::string error;
  EXPECT_TRUE(psdriver::RenderPostScript(ps, ppm, "ppmraw", kDpi, &error)) << error;
  return test_support::ReadPpmPages(ppm);
}

// The red ink of the renderer's own page for `s` (the box at the page's top
// left), moved so that the box's centre stands at the centre of an A4 page
// moved by the offsets: where the printed watermark must be.
test_support::InkBox ExpectedInk(const wmrender::WatermarkSettings& s, const std::string& folder) {
  namespace gdi = platform::gdi;
  // A made-up 600-dpi colour printer whose only paper is A3 (code 8, 2970 x 4200), chosen in the
  // settings so that every test's watermark box fits on the reference page.
  gdi::PrinterInfo info;
  info.name = "reference";
  info.resolution = 600;
  info.colorDevice = true;
  info.defaultColor = gdi::kColorColor;
  info.papers = {{"A3", 8, 2970, 4200}};  // large enough for every box of the tests
  auto printer = std::make_shared<const gdi::Printer>(info);
  gdi::DocumentSettings settings = printer->CurrentSettings();
  settings.paperSize = 8;
  settings.fields |= gdi::kFieldPaperSize;
  std::unique_ptr<gdi::PrinterContext> dc = gdi::PrinterContext::Create(printer, &settings);
  wmrender::WatermarkJob job;
  wmrender::FillJob(s, job);
  job.SetOutputFile(folder + "/reference.ps");
  // The reference page is written to reference.ps in `folder`; each call overwrites it and
  // reference.ppm.
  wmrender::RenderWatermark(*dc, job, stderr);
  dc->EndPage();
  dc->EndDocument();
  std::vector<RgbPage> pages = Render(folder + "/reference.ps", folder + "/reference.ppm");
  // A failed render gives an empty box, whose zero count then fails the ASSERT_GT in
  // ExpectInkWhereTheRendererPutsIt.
  if (pages.empty()) return {};
  test_support::InkBox ink = test_support::FindInk(pages[0], test_support::IsRed);
  // Box centre on the reference page (pixels) -> A4 centre plus offsets.
  const double scale = kDpi / 600.0;
  const double boxCentreX = job.BoxWidth() / 2.0 * scale, boxCentreY = job.BoxHeight() / 2.0 * scale;
  // The A4 centre is (148.75, 210.5) pixels. With an offset mode, x grows with offsetX, but y
  // shrinks with offsetY because pixel rows count downward: offsets 80 and 150 points give
  // (188.75, 135.5).
  const double pageCentreX = 595 / 2.0 * kDpi / 72 + (s.positionMode ? s.offsetX : 0) * kDpi / 72.0;
  const double pageCentreY = 842 / 2.0 * kDpi / 72 - (s.positionMode ? s.offsetY : 0) * kDpi / 72.0;
  const double dx = pageCentreX - boxCentreX, dy = pageCentreY - boxCentreY;
  ink.centreX += dx;
  ink.centreY += dy;
  // The bounds take the shift cut to whole pixels while the centre keeps the fraction, so a bound
  // may be a pixel off; the 3-pixel tolerance covers that.
  ink.minX += static_cast<int>(dx);
  ink.maxX += static_cast<int>(dx);
  ink.minY += static_cast<int>(dy);
  ink.maxY += static_cast<int>(dy);
  return ink;
}

// Each test gets a fresh folder holding a private cupsd with its own server folder, and a queue wm
// of the example PPD whose device is the file out/wm.ps. SetUp also writes three.ps.
class CupsWatermarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "a private cupsd that drops to the lp user needs root";
    // pstops and pdftops must be present because the server folder links the system's filters and
    // the PDF test goes through pdftops.
    for (const char* tool : {"/usr/sbin/cupsd", "/usr/lib/cups/filter/pstops", "/usr/lib/cups/filter/pdftops"})
      if (::access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed (tools/debian-packages.txt)";
    ASSERT_FALSE(dir_.path().empty());
    home_ = dir_.File("home");
    out_ = dir_.File("out");
    fs::create_directories(home_);
    fs::create_directories(out_);
    ::chmod(out_.c_str(), 0777);  // the jobs are written by the lp user
    // The server folder must exist before the start, since cupsd_ is built to use serverbin.
    MakeServerBin();
    ASSERT_TRUE(cupsd_.Start()) << ReadFile(dir_.File("log/error_log"));
    // Every job of wm is written to out/wm.ps and replaces the one before, which is why Print
    // removes that file before each job.
    Outcome r = Shell("lpadmin -p wm -E -v file://" + out_ + "/wm.ps -P " + kExamples + "KVXCL24.ppd");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::ofstream(dir_.File("three.ps")) << kThreePages;
  }

  // The system's server folder with our filter added to its filters. The
  // server runs only filters owned by root and not writable by others, so
  // ours is copied rather than linked.
  void MakeServerBin() {
    const fs::path bin = dir_.File("serverbin");
    fs::create_directories(bin / "filter");
    for (const auto& entry : fs::directory_iterator(kSystemServerBin)) {
      // The filter folder is built from scratch so that our filter can sit beside the linked
      // system filters.
      if (entry.path().filename() == "filter") continue;
      fs::create_directory_symlink(entry.path(), bin / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(kSystemServerBin + "/filter"))
      fs::create_symlink(entry.path(), bin / "filter" / entry.path().filename());
    // A copy, unlike a link, can be given root's ownership and mode 0755 here, which the server
    // demands of the filters it runs.
    fs::copy_file(kFilter, bin / "filter" / "psdlg-watermark-filter");
    ::chmod((bin / "filter" / "psdlg-watermark-filter").c_str(), 0755);
    ::chmod(bin.c_str(), 0755);
    ::chmod((bin / "filter").c_str(), 0755);
  }

  // The same isolation as in the other CUPS tests: the UI and display variables are dropped, and
  // the server, home, registry and DDE names point into the test's folder.
  Outcome Shell(const std::string& command) {
    return test_support::RunShell("env -u PSDLG_UI -u PSDLG_SCRIPT -u DISPLAY -u CUPS_USER CUPS_SERVER=" +
                                      cupsd_.Socket() + " HOME=" + home_ + " PSDLG_REGISTRY=" +
                                      dir_.File("registry.sqlite") + " PSDLG_DDE_DIR=" + dir_.File("dde") + " " +
                                      command,
                                  dir_.File("stderr"));
  }

  // Prints `file` with lp and waits for the job to finish; the printed
  // file's bytes ("" when the job did not complete).
  std::string Print(const std::string& file, const std::string& options = "") {
    // The error code absorbs the case of no earlier output file.
    std::error_code ec;
    fs::remove(out_ + "/wm.ps", ec);
    Outcome r = Shell("lp -d wm -t job " + options + " " + file);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::size_t at = r.out.find("request id is ");
    if (at == std::string::npos) return "";
    // The id runs from after the 14 characters of "request id is " to the next space: "request id
    // is wm-3 (1 file(s))" gives "wm-3".
    std::string id = r.out.substr(at + 14, r.out.find(' ', at + 14) - at - 14);
    // Polls the completed jobs every 100 ms, 600 times, so a job gets about a minute before the
    // test fails.
    for (int i = 0; i < 600; ++i) {
      if (Shell("lpstat -W completed -o wm").out.find(id) != std::string::npos) return ReadFile(out_ + "/wm.ps");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "job " << id << " did not complete\n" << ReadFile(dir_.File("log/error_log"));
    return "";
  }

  // `name` keeps each printout and its rendering in files of their own, so that several jobs in
  // one test do not overwrite each other's images.
  std::vector<RgbPage> PrintAndRender(const std::string& file, const std::string& options, const char* name) {
    std::string printed = Print(file, options);
    std::string ps = dir_.File(std::string(name) + ".ps");
    std::ofstream(ps, std::ios::binary) << printed;
    return Render(ps, dir_.File(std::string(name) + ".ppm"));
  }

  // dir_ must stay declared before cupsd_: members are built in declaration order, and cupsd_ is
  // built from dir_'s paths.
  test_support::TempDir dir_{"psdlg-cupswm"};
  std::string home_, out_;
  test_support::PrivateCupsd cupsd_{dir_.path(), dir_.File("serverbin")};
};

// Red ink on a page, outside the page's own text at the top.
test_support::InkBox RedInk(const RgbPage& page) { return test_support::FindInk(page, test_support::IsRed); }
// The page's own black text in its top left corner.
int PageTextInk(const RgbPage& page) {
  // Searches the left half of the top sixth of the page, where kThreePages draws "Seite N" at (40,
  // 760) points: about (20, 41) pixels from the top left at 36 dpi, inside a 70-pixel band.
  return test_support::FindInk(page, test_support::IsBlack, 0, 0, page.width / 2, page.height / 6).count;
}

void ExpectInkWhereTheRendererPutsIt(const test_support::InkBox& got, const test_support::InkBox& want,
                                     const std::string& what) {
  // A reference with almost no red would let any printout pass, so the comparison stops here.
  ASSERT_GT(want.count, 50) << "the renderer drew nothing for " << what;
  // Centres may differ by 2 pixels, bounds by 3 and the ink count by a fifth.
  EXPECT_NEAR(got.centreX, want.centreX, 2.0) << what;
  EXPECT_NEAR(got.centreY, want.centreY, 2.0) << what;
  EXPECT_NEAR(got.minX, want.minX, 3) << what;
  EXPECT_NEAR(got.maxX, want.maxX, 3) << what;
  EXPECT_NEAR(got.minY, want.minY, 3) << what;
  EXPECT_NEAR(got.maxY, want.maxY, 3) << what;
  EXPECT_NEAR(got.count, want.count, want.count * 0.2) << what;
}

TEST_F(CupsWatermarkTest, TheWatermarkStandsWhereTheRendererPutsItOnEveryPage) {
  ASSERT_EQ(Shell(kPsdriver + " cups watermark-filter wm on").status, 0);
  struct Case {
    const char* what;
    std::string options;
    // The settings mirror the job options of the same case, so that the reference page is drawn
    // from what the filter was asked to print.
    wmrender::WatermarkSettings settings;
  } cases[] = {
      {"diagonal red text in the centre", "-o psdlg-watermark-text=VERTRAULICH -o psdlg-watermark-color=red",
       {.text = "VERTRAULICH", .color = 1}},
      {"bold outline at 30 degrees, moved right and up",
       "-o psdlg-watermark-text=ENTWURF -o psdlg-watermark-color=red -o psdlg-watermark-style=bold "
       "-o psdlg-watermark-outline=true -o psdlg-watermark-angle=30 -o psdlg-watermark-size=60 "
       "-o psdlg-watermark-position=offset -o psdlg-watermark-offset-x=80 -o psdlg-watermark-offset-y=150",
       {.text = "ENTWURF", .style = 1, .size = 60, .angle = 30, .color = 1, .outline = true, .positionMode = 1,
        .offsetX = 80, .offsetY = 150}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case renders to files of its own, case1 and case2.
    std::vector<RgbPage> pages = PrintAndRender(dir_.File("three.ps"), c.options, ("case" + std::to_string(++n)).c_str());
    ASSERT_EQ(pages.size(), 3u) << c.what;
    // One reference serves every page of a case, since the watermark must stand at the same place
    // on all three.
    test_support::InkBox want = ExpectedInk(c.settings, dir_.path());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      ExpectInkWhereTheRendererPutsIt(RedInk(pages[p]), want, std::string(c.what) + ", page " + std::to_string(p + 1));
      EXPECT_GT(PageTextInk(pages[p]), 100) << "the page's own text, " << c.what << ", page " << p + 1;
    }
  }
}

TEST_F(CupsWatermarkTest, APdfJobAndTheFirstPageOnlyChoice) {
  ASSERT_EQ(Shell(kPsdriver + " cups watermark-filter wm on").status, 0);
  // Turns three.ps into a PDF with Ghostscript, so the job enters the queue as PDF and passes
  // through pdftops before our filter.
  ASSERT_EQ(Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=" + dir_.File("three.pdf") + " " +
                  dir_.File("three.ps")).status, 0);
  std::vector<RgbPage> pages =
      PrintAndRender(dir_.File("three.pdf"),
                     "-o psdlg-watermark-text=ORIGINAL -o psdlg-watermark-color=red "
                     "-o psdlg-watermark-first-page-only=true",
                     "pdf");
  ASSERT_EQ(pages.size(), 3u);
  ExpectInkWhereTheRendererPutsIt(RedInk(pages[0]), ExpectedInk({.text = "ORIGINAL", .color = 1}, dir_.path()),
                                  "first page of the PDF");
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) {
      // With the first-page-only option, pages 2 and 3 must carry no red at all, while every page
      // keeps its own text.
      EXPECT_EQ(RedInk(pages[p]).count, 0) << "page " << p + 1 << " has no watermark";
    }
    EXPECT_GT(PageTextInk(pages[p]), 100) << "the page's own text, page " << p + 1;
  }
}

TEST_F(CupsWatermarkTest, WithoutWatermarkOptionsOrWithBadOnesTheJobIsPrintedAsWithoutTheFilter) {
  // The baseline is printed before the filter is turned on, so it shows what the queue prints
  // without it.
  const std::string without = WithoutJobNumber(Print(dir_.File("three.ps")));
  ASSERT_FALSE(without.empty());
  Outcome r = Shell(kPsdriver + " cups watermark-filter wm on");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_THAT(r.out, HasSubstr("the watermark filter of wm is on")) << r.out;

  EXPECT_TRUE(WithoutJobNumber(Print(dir_.File("three.ps"))) == without) << "a job without watermark options, byte for byte";
  const char* bad[] = {
      "-o psdlg-watermark-text=TEST -o psdlg-watermark-size=351",
      "-o psdlg-watermark-text=TEST -o psdlg-watermark-colour=red",
      "-o psdlg-watermark-text=TEST -o psdlg-watermark-font=NoSuchFace",
      "-o psdlg-watermark-color=red",
  };
  for (const char* options : bad)
    EXPECT_TRUE(WithoutJobNumber(Print(dir_.File("three.ps"), options)) == without) << options;
  std::string log = ReadFile(dir_.File("log/error_log"));
  // The filter reports each refusal in the server's error log; the job itself must still match the
  // baseline.
  for (const char* warning : {"psdlg-watermark-size=351 is not valid (4 to 350)", "unknown job option psdlg-watermark-colour",
                              "NoSuchFace\\' is not installed" /* the log escapes quotes */, "carry no psdlg-watermark-text"})
    EXPECT_THAT(log, HasSubstr(warning)) << warning << " in\n" << log;
}

TEST_F(CupsWatermarkTest, TheFilterLineIsAddedAndRemovedAndNothingElseInThePpdChanges) {
  const std::string before = ReadFile(dir_.File("ppd/wm.ppd"));
  // The line that turning the filter on appends; its absence before the test is asserted so that
  // the comparisons below mean something.
  const std::string line = "*cupsFilter: \"application/vnd.cups-postscript 0 psdlg-watermark-filter\"";
  ASSERT_THAT(before, Not(HasSubstr(line)));
  Outcome r = Shell(kPsdriver + " cups watermark-filter wm on");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::string on = ReadFile(dir_.File("ppd/wm.ppd"));
  // The example PPD ends its lines with CR LF; the added line does too.
  EXPECT_TRUE(on == before + line + "\r\n") << "the PPD is the old one with the line added at its end";
  // Turning it on a second time reports so and leaves the PPD exactly as it was.
  r = Shell(kPsdriver + " cups watermark-filter wm on");
  EXPECT_THAT(r.out, HasSubstr("already on")) << r.out;
  EXPECT_EQ(ReadFile(dir_.File("ppd/wm.ppd")), on);
  r = Shell(kPsdriver + " cups watermark-filter wm off");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // Turning it off restores the server's PPD byte for byte.
  EXPECT_TRUE(ReadFile(dir_.File("ppd/wm.ppd")) == before) << "the PPD is the old one again";

  // Without the line the options are ignored.
  std::vector<RgbPage> pages =
      PrintAndRender(dir_.File("three.ps"), "-o psdlg-watermark-text=TEST -o psdlg-watermark-color=red", "off");
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(RedInk(pages[0]).count, 0);

  // A missing on/off word, an unknown word and an unknown queue each end with a non-zero status.
  for (const char* bad : {" cups watermark-filter wm", " cups watermark-filter wm maybe",
                          " cups watermark-filter nosuch on"}) {
    r = Shell(kPsdriver + bad);
    EXPECT_NE(r.status, 0) << bad;
  }
}

TEST_F(CupsWatermarkTest, AWatermarkChosenInTheSheetIsPrintedAndKeinRemovesIt) {
  ASSERT_EQ(Shell(kPsdriver + " cups watermark-filter wm on").status, 0);
  // Both scripts open the "Überlagerung" page and choose in list 1079: a named watermark, then
  // "Kein" to remove it.
  std::ofstream(dir_.File("choose.script")) << "page \"Überlagerung\"\nselect 1079 \"VERTRAULICH\"\nok\n";
  std::ofstream(dir_.File("none.script")) << "page \"Überlagerung\"\nselect 1079 \"Kein\"\nok\n";
  struct Case {
    const char* flag;
    const char* where;
  } cases[] = {{"", "your own defaults"}, {" --system", "the queue's defaults on the server"}};
  for (const Case& c : cases) {
    Outcome r = Shell(kPsdriver + " cups edit wm --script " + dir_.File("choose.script") + c.flag);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr(std::string("stored the watermark for wm as ") + c.where +
                               ": psdlg-watermark-text=VERTRAULICH psdlg-watermark-font=Courier New"))
        << r.out;

    // The defaults of a new watermark: black at half intensity, 72 points, 45 degrees.
    std::string printed = Print(dir_.File("three.ps"));
    std::string ps = dir_.File("sheet.ps");
    std::ofstream(ps, std::ios::binary) << printed;
    std::vector<RgbPage> pages = Render(ps, dir_.File("sheet.ppm"));
    ASSERT_EQ(pages.size(), 3u) << c.where;
    // A pixel counts as grey when its three channels are equal and the red one lies strictly
    // between 90 and 170.
    auto grey = [](const std::uint8_t* p) { return p[0] > 90 && p[0] < 170 && p[0] == p[1] && p[1] == p[2]; };
    for (std::size_t p = 0; p < pages.size(); ++p)
      EXPECT_GT(test_support::FindInk(pages[p], grey, pages[p].width / 4, pages[p].height / 3, pages[p].width * 3 / 4,
                                      pages[p].height * 2 / 3)
                    .count,
                200)
          << "grey watermark in the middle of page " << p + 1 << ", " << c.where;

    r = Shell(kPsdriver + " cups edit wm --script " + dir_.File("none.script") + c.flag);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_THAT(r.out, HasSubstr(std::string("removed the watermark options of wm from ") + c.where)) << r.out;
    EXPECT_THAT(Shell("lpoptions -p wm").out, Not(HasSubstr("psdlg-watermark"))) << "no watermark option is left, " << c.where;
  }
}

TEST_F(CupsWatermarkTest, AQueueWhosePpdListsCupsFilter2LinesRefusesTheFilter) {
  // CUPS would pass over our *cupsFilter line beside a *cupsFilter2 line, so
  // the filter is refused instead of being added where it never runs.
  std::string ppd = ReadFile(kExamples + "KVXCL24.ppd");
  // The added line ends in CR LF like the rest of the example PPD.
  ppd += "*cupsFilter2: \"application/vnd.cups-postscript application/postscript 0 -\"\r\n";
  std::ofstream(dir_.File("filter2.ppd"), std::ios::binary) << ppd;
  ASSERT_EQ(Shell("lpadmin -p f2 -E -v file:///dev/null -P " + dir_.File("filter2.ppd")).status, 0);
  const std::string before = ReadFile(dir_.File("ppd/f2.ppd"));
  Outcome r = Shell(kPsdriver + " cups watermark-filter f2 on");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_THAT(r.err, HasSubstr("lists its filters as *cupsFilter2 lines")) << r.err;
  // The refusal leaves the server's copy of the PPD untouched.
  EXPECT_EQ(ReadFile(dir_.File("ppd/f2.ppd")), before);
  EXPECT_EQ(Shell(kPsdriver + " cups watermark-filter f2 off").status, 0) << "turning it off stays possible";
}

TEST_F(CupsWatermarkTest, AQueueWithoutAPpdCannotRunTheFilter) {
  // Without -P the queue gets no PPD, so there is no file the filter line could be added to.
  ASSERT_EQ(Shell("lpadmin -p raw -E -v file:///dev/null").status, 0);
  Outcome r = Shell(kPsdriver + " cups watermark-filter raw on");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("the queue raw has no PPD file")) << r.err;
}

}  // namespace
