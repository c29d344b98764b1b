// `make install` and `make deb` as a user runs them, checked from the
// outside: what lands where, and that the installed program works there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "adif/data_dir.h"
#include "packaging/shell.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

// Both tests run the project's make into a fresh temporary directory and judge what it left there.
// The install test compares the files, the mode and the manual page with what is expected, then
// hands the binary to expectWorksFrom, which runs it against a log of one contact. The package
// test reads the .deb in place, asking dpkg-deb for its listing, its control fields and single
// members.
const std::string kVersion = QSOPAD_VERSION;
const fs::path kSource = QSOPAD_SOURCE_DIR;

// Single quotes keep spaces and $ in a path from the shell, so the path itself must hold no single
// quote.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The project's make drives the build directory under test only when that
// is a make build tree; otherwise it would configure it afresh.
bool makeBuildTree() { return fs::exists(buildDir() / "Makefile"); }

// Paths are relative to root and directories are left out, so comparing sets catches an extra file
// as well as a missing one; an empty directory goes unnoticed.
std::set<std::string> filesUnder(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory()) out.insert(fs::relative(e.path(), root).string());
  return out;
}

DataDir smallDataDir() {
  return DataDir({logRecord({.call = "K2ABC",
                             .freq = "14.205",
                             .band = "20",
                             .mode = "SSB",
                             .date = "06-15-89",
                             .time = "12:00:00",
                             .setup = 1})},
                 {setup("HIRAM", "TS-430", "100", "DIPOLE", "35")});
}

// The installed program answers as the built one, and finds its data where
// it is started, nothing beside its own binary.
void expectWorksFrom(const fs::path& installed) {
  const ShellResult version = shell(quoted(installed) + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "qsopad " + kVersion + "\n");

  const ShellResult help = shell(quoted(installed) + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, shell("'" + std::string(QSOPAD_BINARY) + "' --help").out);

  DataDir d = smallDataDir();
  const ShellResult exported = shell("cd " + quoted(d.base.path()) + " && " + quoted(installed) + " export-adif");
  EXPECT_EQ(exported.status, 0) << exported.err;
  // ADIF puts the length of a value before it: K2ABC has 5 characters, and the record's 06-15-89
  // comes out as the 8 of 19890615.
  EXPECT_NE(exported.out.find("<CALL:5>K2ABC <QSO_DATE:8>19890615"), std::string::npos) << exported.out;
  EXPECT_NE(exported.err.find("1 contact exported"), std::string::npos) << exported.err;
}

TEST(MakeInstall, PutsTheBinaryAndTheManualUnderDestdirAndPrefix) {
  if (!makeBuildTree()) GTEST_SKIP() << buildDir() << " is not a make build tree";
  struct Case {
    std::string prefixArg;  // as typed after make install
    std::string root;       // where the files land under DESTDIR
  };
  // The roots have no leading slash: joining an absolute path with / would drop dest.path() and
  // look in the real system.
  for (const Case& c : {Case{"", "usr/local"}, Case{"PREFIX=/opt/ham", "opt/ham"}}) {
    SCOPED_TRACE(c.prefixArg.empty() ? "default PREFIX" : c.prefixArg);
    TempDir dest;
    const ShellResult make = shell(
        projectMake("install BUILD=" + quoted(buildDir()) + " DESTDIR=" + quoted(dest.path()) + " " + c.prefixArg));
    ASSERT_EQ(make.status, 0) << make.out << make.err;

    const fs::path bin = dest.path() / c.root / "bin" / "qsopad";
    const fs::path page = dest.path() / c.root / "share" / "man" / "man1" / "qsopad.1";
    EXPECT_EQ(filesUnder(dest.path()), (std::set<std::string>{fs::relative(bin, dest.path()).string(),
                                                              fs::relative(page, dest.path()).string()}));
    struct stat st {};
    // ASSERT, since st stays all zeros when stat fails and the mode check would then mislead.
    ASSERT_EQ(::stat(bin.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_EQ(readFile(page), readFile(kSource / "doc" / "qsopad.1"));
    expectWorksFrom(bin);
  }
}

// dpkg-deb turns the package into a tar stream, tar writes the one member to its output and gzip
// expands it. The member is named as in the archive, with its leading "./". Only the text is
// returned, so a failed step shows as a mismatch in the caller.
std::string packageFile(const fs::path& deb, const std::string& member) {
  return shell("dpkg-deb --fsys-tarfile " + quoted(deb) + " | tar -xOf - " + member + " | gzip -dc").out;
}

TEST(MakeDeb, BuildsAPackageLintianAccepts) {
  if (const auto m = missingCommand({"cpack", "dpkg-deb", "dpkg-shlibdeps", "lintian", "file", "gzip"}); !m.empty())
    GTEST_SKIP() << m << " is not installed: run tools/ensure-deps deb";
  if (!makeBuildTree()) GTEST_SKIP() << buildDir() << " is not a make build tree";
  TempDir out;
  const ShellResult make = shell(projectMake("deb BUILD=" + quoted(buildDir()) + " DEBDIR=" + quoted(out.path())));
  ASSERT_EQ(make.status, 0) << make.out << make.err;
  // rfind with position 0 tests only the start of the line: a result of 0 means it begins with "E:
  // ", lintian's mark for an error. Warnings, marked "W: ", pass this check.
  for (const auto& l : lines(make.out + make.err)) EXPECT_NE(l.rfind("E: ", 0), 0u) << l;

  // arch keeps its newline: the file name below cuts it off, and the Architecture check adds one
  // to its own side.
  const std::string arch = shell("dpkg --print-architecture").out;
  const fs::path deb = out.path() / ("qsopad_" + kVersion + "_" + arch.substr(0, arch.find('\n')) + ".deb");
  ASSERT_TRUE(fs::exists(deb)) << deb;

  const ShellResult listing = shell("dpkg-deb -c " + quoted(deb));
  ASSERT_EQ(listing.status, 0) << listing.err;
  std::set<std::string> paths;
  // The path is the last column of the listing. Without a space rfind gives npos, and npos + 1
  // wraps to 0, so the whole line is kept.
  for (const auto& l : lines(listing.out)) paths.insert(l.substr(l.rfind(' ') + 1));
  for (const char* p : {"./usr/bin/qsopad", "./usr/share/man/man1/qsopad.1.gz", "./usr/share/doc/qsopad/copyright",
                        "./usr/share/doc/qsopad/changelog.gz"})
    EXPECT_TRUE(paths.count(p)) << p << " is not in the package:\n" << listing.out;
  for (const auto& p : paths) EXPECT_EQ(p.rfind("./usr/local", 0), std::string::npos) << p;

  // dpkg-deb -f prints the bare value when asked for one field. Only its first line is kept, which
  // for Description is the summary.
  auto field = [&](const std::string& name) {
    const std::string v = shell("dpkg-deb -f " + quoted(deb) + " " + name).out;
    return v.substr(0, v.find('\n'));
  };
  EXPECT_EQ(field("Package"), "qsopad");
  EXPECT_EQ(field("Version"), kVersion);
  EXPECT_EQ(field("Architecture") + "\n", arch);
  EXPECT_EQ(field("Recommends"), "libasound2, hamradio-files");
  EXPECT_NE(field("Depends").find("libncursesw6"), std::string::npos) << field("Depends");
  EXPECT_NE(field("Depends").find("libc6"), std::string::npos) << field("Depends");
  EXPECT_NE(field("Description").find("station logbook"), std::string::npos);

  EXPECT_EQ(packageFile(deb, "./usr/share/man/man1/qsopad.1.gz"), readFile(kSource / "doc" / "qsopad.1"));
  // The changelog's newest entry is the version packaged.
  EXPECT_EQ(packageFile(deb, "./usr/share/doc/qsopad/changelog.gz").rfind("qsopad (" + kVersion + ") ", 0), 0u);
}

}  // namespace
}  // namespace qsopad::test
