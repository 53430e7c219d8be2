#include "platform/runtime/TextFile.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/platform/runtime/RuntimeTestApu.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace rt;
namespace err = korvio::err;

namespace {

using runtimetesti::errorOf;
using runtimetesti::raisedBy;
using runtimetesti::u8;

class TextFileTest : public ::testing::Test {
  protected:
    void TearDown() override { Close(); }

    QString path(const char* name) const { return dir.file(u8(name)); }

    void putBytes(const QString& p, const QByteArray& bytes) const {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray bytesOf(const QString& p) const {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    testsupport::ScratchDir dir;
};

} // namespace

TEST_F(TextFileTest, ReadsLinesWithAnyLineEndAndEncoding) {
    struct Case {
        QByteArray bytes;
        CodePage cp;
        QStringList lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", CodePage::Windows1252, {u8("a"), u8("b")}},
        {"a\nb", CodePage::Windows1252, {u8("a"), u8("b")}},
        {"a\rb\r", CodePage::Windows1252, {u8("a"), u8("b")}},
        {"a\r\n\r\nb", CodePage::Windows1252, {u8("a"), u8(""), u8("b")}},
        {"", CodePage::Windows1252, {}},
        {"\r\n", CodePage::Windows1252, {u8("")}},
        {"x\r\n\x1A", CodePage::Windows1252, {u8("x")}},
        {"\xC4iti \x80 \xE5", CodePage::Windows1252, {u8("Äiti € å")}},
        {"\xEF\xBB\xBF\xC3\x84iti", CodePage::Windows1252, {u8("Äiti")}},
        {"\xC3\xA4iti \xE2\x82\xAC", CodePage::Windows1252, {u8("äiti €")}},
        {"\x8Eiti\r\n\x99ljy", CodePage::Oem850, {u8("Äiti"), u8("Öljy")}},
    };
    int i = 0;
    for (const auto& c : cases) {
        const QString p = dir.file(QStringLiteral("in%1.txt").arg(i++));
        putBytes(p, c.bytes);
        EXPECT_EQ(readLines(p, c.cp), c.lines) << c.bytes.toStdString();
    }
}

TEST_F(TextFileTest, WritesWindows1252WithCrLf) {
    const QString p = path("out.oma");
    writeLines(p, {u8("NIMI = Äiti Oy"), u8("HINTA = 5 €")});
    EXPECT_EQ(bytesOf(p), QByteArray("NIMI = \xC4iti Oy\r\nHINTA = 5 \x80\r\n"));
    appendLines(p, {u8("Å")});
    EXPECT_EQ(readLines(p), (QStringList{u8("NIMI = Äiti Oy"), u8("HINTA = 5 €"), u8("Å")}));
    writeLines(p, {u8("uusi")});
    EXPECT_EQ(bytesOf(p), QByteArray("uusi\r\n"));

    const QString fresh = path("appended.txt");
    appendLines(fresh, {u8("1")});
    EXPECT_EQ(bytesOf(fresh), QByteArray("1\r\n"));

    // A file saved by a text editor in UTF-8 keeps UTF-8 when lines are added.
    const QString edited = path("edited.oma");
    putBytes(edited, "NIMI = \xC3\x84iti\n");
    appendLines(edited, {u8("PAIKKA = Järvelä")});
    Open(edited, OpenMode::Append, 1);
    Print(1, u8("€"));
    Close(1);
    EXPECT_EQ(bytesOf(edited),
              QByteArray("NIMI = \xC3\x84iti\nPAIKKA = J\xC3\xA4rvel\xC3\xA4\r\n\xE2\x82\xAC\r\n"));
    EXPECT_EQ(readLines(edited), (QStringList{u8("NIMI = Äiti"), u8("PAIKKA = Järvelä"), u8("€")}));

    writeLines(path("dos.txt"), {u8("Äiti")}, CodePage::Oem850);
    EXPECT_EQ(bytesOf(path("dos.txt")), QByteArray("\x8Eiti\r\n"));

    EXPECT_EQ(errorOf([&] { readLines(path("missing.txt")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { readLines(path("nofolder/missing.txt")); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { writeLines(path("nofolder/x.txt"), {}); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { appendLines(path("nofolder/x.txt"), {}); }), err::PathNotFound);
}

TEST_F(TextFileTest, LineInputPrintAndEof) {
    const QString p = path("lines.txt");
    const FileNum out = FreeFile();
    Open(p, OpenMode::Output, out);
    Print(out, u8("Äiti"));
    PrintPart(out, u8("a"));
    PrintPart(out, u8("b"));
    Print(out);
    Print(out, u8(""));
    Close(out);
    EXPECT_EQ(bytesOf(p), QByteArray("\xC4iti\r\nab\r\n\r\n"));

    const FileNum in = FreeFile();
    Open(p, OpenMode::Input, in);
    EXPECT_EQ(Lof(in), 12);
    QStringList read;
    while (!Eof(in))
        read.append(LineInput(in));
    EXPECT_EQ(read, (QStringList{u8("Äiti"), u8("ab"), u8("")}));
    EXPECT_EQ(errorOf([&] { LineInput(in); }), err::InputPastEndOfFile);
    Close(in);

    // A last line without a line end, and a lone LF, are lines too.
    putBytes(p, "x\ny");
    Open(p, OpenMode::Input, 1);
    EXPECT_EQ(LineInput(1), u8("x"));
    EXPECT_FALSE(Eof(1));
    EXPECT_EQ(LineInput(1), u8("y"));
    EXPECT_TRUE(Eof(1));
    Close(1);

    Open(p, OpenMode::Append, 1);
    Print(1, u8("z"));
    Close(1);
    EXPECT_EQ(bytesOf(p), QByteArray("x\nyz\r\n"));
}

TEST_F(TextFileTest, WriteQuotesAndInputReadsBack) {
    const QString p = path("write.csv");
    Open(p, OpenMode::Output, 3);
    Write(3, {u8("a,b"), 12, 2.5, true, QVariant(), QDate(2024, 1, 31), u8("say \"hi\""), -0.5, 1e20,
              QDateTime(QDate(2024, 1, 31), QTime(12, 30)), u8("Äiti")});
    Write(3, {u8(""), 0.1});
    Close(3);
    EXPECT_EQ(bytesOf(p),
              QByteArray("\"a,b\",12,2.5,#TRUE#,#NULL#,#2024-01-31#,\"say \"\"hi\"\"\",-0.5,1E+20,"
                         "#2024-01-31 12:30:00#,\"\xC4iti\"\r\n\"\",0.1\r\n"));

    Open(p, OpenMode::Input, 3);
    EXPECT_EQ(Input(3), u8("a,b"));
    EXPECT_EQ(Input(3), u8("12"));
    EXPECT_EQ(InputValue(3), QVariant(2.5));
    EXPECT_EQ(InputValue(3), QVariant(true));
    EXPECT_FALSE(InputValue(3).isValid());
    EXPECT_EQ(InputValue(3).toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
    EXPECT_EQ(Input(3), u8("say \"hi\""));
    EXPECT_EQ(InputValue(3), QVariant(-0.5));
    EXPECT_EQ(InputValue(3), QVariant(1e20));
    EXPECT_EQ(InputValue(3).toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(12, 30)));
    EXPECT_EQ(InputValue(3), QVariant(u8("Äiti")));
    EXPECT_EQ(Input(3), u8(""));
    EXPECT_EQ(Input(3), u8("0.1"));
    EXPECT_TRUE(Eof(3));
    EXPECT_EQ(errorOf([] { Input(3); }), err::InputPastEndOfFile);
    Close(3);

    // Unquoted fields are trimmed; blanks inside quotes stay.
    putBytes(p, "  x y  ,\" q \" ,7\r\n");
    Open(p, OpenMode::Input, 3);
    EXPECT_EQ(Input(3), u8("x y"));
    EXPECT_EQ(Input(3), u8(" q "));
    EXPECT_EQ(Input(3), u8("7"));
    EXPECT_TRUE(Eof(3));
}

TEST_F(TextFileTest, FileNumberErrors) {
    const QString p = path("f.txt");
    putBytes(p, "x\r\n");
    EXPECT_EQ(FreeFile(), 1);
    Open(p, OpenMode::Input, 1);
    EXPECT_EQ(FreeFile(), 2);
    EXPECT_EQ(errorOf([&] { Open(p, OpenMode::Input, 1); }), err::FileAlreadyOpen);
    Open(p, OpenMode::Input, 2); // reading twice is allowed
    EXPECT_EQ(errorOf([&] { Open(p, OpenMode::Output, 3); }), err::FileAlreadyOpen);
    EXPECT_EQ(errorOf([&] { Print(1, u8("x")); }), err::BadFileMode);
    EXPECT_EQ(errorOf([&] { Kill(p); }), err::FileAlreadyOpen);
    Close();

    Open(p, OpenMode::Output, 1);
    EXPECT_EQ(errorOf([&] { Open(p, OpenMode::Append, 2); }), err::FileAlreadyOpen);
    EXPECT_EQ(errorOf([&] { Open(p, OpenMode::Input, 2); }), err::FileAlreadyOpen);
    EXPECT_EQ(errorOf([] { LineInput(1); }), err::BadFileMode);
    EXPECT_EQ(errorOf([] { Eof(1); }), err::BadFileMode);
    Close(1);
    Close(1); // closing a closed number is no error

    EXPECT_EQ(errorOf([] { LineInput(9); }), err::BadFileNameOrNumber);
    EXPECT_EQ(errorOf([&] { Open(p, OpenMode::Input, 0); }), err::BadFileNameOrNumber);
    EXPECT_EQ(errorOf([&] { Open(path("missing.txt"), OpenMode::Input, 1); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { Open(path("no/missing.txt"), OpenMode::Input, 1); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { Open(path("no/new.txt"), OpenMode::Output, 1); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { Open(dir.path(), OpenMode::Input, 1); }), err::PathFileAccessError);
    EXPECT_EQ(FreeFile(), 1);

    for (int n = 1; n <= 255; ++n)
        Open(p, OpenMode::Input, n);
    EXPECT_EQ(errorOf([] { FreeFile(); }), err::TooManyFiles);
}

TEST_F(TextFileTest, PathsAreFoundWithoutRegardToCase) {
    EXPECT_EQ(fixPath(u8("C:\\data\\Firma Oy\\perus.oma")), u8("C:/data/Firma Oy/perus.oma"));

    QDir(dir.path()).mkdir(u8("Yritys Ä"));
    const QString real = dir.path() + u8("/Yritys Ä/Perus.oma");
    writeLines(real, {u8("NIMI = x")});
    const QString asStored = dir.path() + u8("/YRITYS ä/PERUS.OMA");
    EXPECT_EQ(findPath(asStored), real);
    EXPECT_EQ(readLines(asStored), QStringList{u8("NIMI = x")});

    // Writing through the other spelling replaces the existing file, as on Windows.
    writeLines(asStored, {u8("NIMI = y")});
    EXPECT_EQ(readLines(real), QStringList{u8("NIMI = y")});
    Open(asStored, OpenMode::Append, 1);
    Print(1, u8("LISÄ = 1"));
    Close(1);
    EXPECT_EQ(QDir(dir.path() + u8("/Yritys Ä")).entryList(QDir::Files), QStringList{u8("Perus.oma")});

    // A new file in a folder spelt differently lands in the existing folder.
    EXPECT_EQ(findPath(dir.path() + u8("/yritys ä/uusi.oma")), dir.path() + u8("/Yritys Ä/uusi.oma"));
    EXPECT_EQ(findPath(dir.path() + u8("/ei/uusi.oma")), dir.path() + u8("/ei/uusi.oma"));
}

TEST_F(TextFileTest, AMissingFileSpeltOtherwiseIsFoundOnceItAppears) {
    // A file asked for again and again while missing, then made with other letter case or
    // as asked, in a folder just changed and in one that last changed long ago (whose
    // listing then answers for missing names too).
    for (const bool vanha : {false, true}) {
        SCOPED_TRACE(vanha ? "folder changed long ago" : "folder just changed");
        const QString kansio = path(vanha ? "vanha" : "uusi");
        QDir().mkpath(kansio);
        putBytes(kansio + "/muu.oma", "M = 1\r\n");
        if (vanha) {
            const struct timespec tunti[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(kansio).constData(), tunti, 0), 0);
        }
        const QString kysytty = kansio + "/asetus.oma";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(findPath(kysytty), kysytty);
        EXPECT_EQ(findPath(kansio + "/MUU.OMA"), kansio + "/muu.oma");
        putBytes(kansio + "/ASETUS.oma", "A = 1\r\n");
        EXPECT_EQ(findPath(kysytty), kansio + "/ASETUS.oma");
        EXPECT_EQ(readLines(kysytty), QStringList{"A = 1"});
        QFile::remove(kansio + "/ASETUS.oma");
        EXPECT_EQ(findPath(kysytty), kysytty);
        EXPECT_EQ(errorOf([&] { readLines(kysytty); }), err::FileNotFound);
        putBytes(kysytty, "A = 2\r\n");
        EXPECT_EQ(readLines(kysytty), QStringList{"A = 2"});
    }
}

// The listing kept of a folder answers for names made, renamed and removed there by another
// program as soon as that program is done, for a folder put in the place of the one listed,
// after more changes than the change notices can hold, and in a child of this program (which
// must not take its parent's notices).
TEST_F(TextFileTest, NamesChangedByAnotherProgramAreFoundAtOnce) {
    const QString kansio = path("yritys");
    QDir().mkpath(kansio);
    const QString kysytty = kansio + "/asetus.oma";
    const auto toinen = [](const std::function<void()>& teko) {
        // Another program: a child of this test that only changes the folder.
        const pid_t pid = ::fork();
        if (pid == 0) {
            teko();
            ::_exit(0);
        }
        int tila = 0;
        ::waitpid(pid, &tila, 0);
    };
    const auto tee = [](const QString& p) {
        ::close(::open(QFile::encodeName(p).constData(), O_WRONLY | O_CREAT, 0666));
    };
    EXPECT_EQ(findPath(kysytty), kysytty);

    toinen([&] { tee(kansio + "/ASETUS.OMA"); });
    EXPECT_EQ(findPath(kysytty), kansio + "/ASETUS.OMA");
    toinen([&] {
        ::rename(QFile::encodeName(kansio + "/ASETUS.OMA").constData(),
                 QFile::encodeName(kansio + "/Asetus.oma").constData());
    });
    EXPECT_EQ(findPath(kysytty), kansio + "/Asetus.oma");
    EXPECT_EQ(Dir(kansio + "/ASETUS.*"), "Asetus.oma");
    toinen([&] { tee(kansio + "/KESKEN_1.TMP"); });
    EXPECT_EQ(Dir(kansio + "/kesken_*.tmp"), "KESKEN_1.TMP");
    toinen([&] { ::unlink(QFile::encodeName(kansio + "/Asetus.oma").constData()); });
    EXPECT_EQ(findPath(kysytty), kysytty);
    EXPECT_EQ(Dir(kansio + "/asetus.*"), "");

    // Another folder in the listed one's place.
    toinen([&] {
        QDir().rename(kansio, kansio + ".vanha");
        QDir().mkpath(kansio);
        tee(kansio + "/Asetus.OMA");
    });
    EXPECT_EQ(findPath(kysytty), kansio + "/Asetus.OMA");

    // More changes at once than the notices hold: the folder is listed anew.
    toinen([&] {
        for (int i = 0; i < 17000; ++i)
            tee(kansio + QStringLiteral("/vienti%1.csv").arg(i));
        ::unlink(QFile::encodeName(kansio + "/Asetus.OMA").constData());
        tee(kansio + "/ASETUS.oma");
    });
    EXPECT_EQ(findPath(kysytty), kansio + "/ASETUS.oma");
    EXPECT_EQ(findPath(kansio + "/VIENTI16999.CSV"), kansio + "/vienti16999.csv");

    // A child of this program that looks names up itself, then its parent.
    const pid_t lapsi = ::fork();
    if (lapsi == 0) {
        tee(kansio + "/Uusi.OMA");
        ::_exit(findPath(kansio + "/uusi.oma") == kansio + "/Uusi.OMA" ? 0 : 1);
    }
    int tila = 0;
    ASSERT_EQ(::waitpid(lapsi, &tila, 0), lapsi);
    EXPECT_TRUE(WIFEXITED(tila) && WEXITSTATUS(tila) == 0);
    EXPECT_EQ(findPath(kansio + "/uusi.oma"), kansio + "/Uusi.OMA");
}

TEST_F(TextFileTest, AReadScopeReadsEachFileOnceAndSeesItsOwnWrites) {
    const QString asetus = path("fontit.oma");
    const QString puuttuva = path("puuttuu.oma");
    writeLines(asetus, {"A = 1"});
    {
        FileReadScope kerta;
        EXPECT_EQ(readLines(asetus), QStringList{"A = 1"});
        EXPECT_EQ(errorOf([&] { readLines(puuttuva); }), err::FileNotFound);
        QStringList rivit{"ei luettu"};
        EXPECT_FALSE(tryReadLines(puuttuva, rivit));
        EXPECT_TRUE(tryReadLines(asetus, rivit));
        EXPECT_EQ(rivit, QStringList{"A = 1"});
        EXPECT_EQ(readText(asetus), "A = 1\r\n"); // the text as read, beside its lines
        EXPECT_TRUE(isRegularFile(asetus));
        EXPECT_FALSE(isRegularFile(puuttuva));
        // Changes made past this runtime are not seen within the scope...
        putBytes(asetus, "A = 2\r\n");
        putBytes(puuttuva, "B = 1\r\n");
        EXPECT_EQ(readLines(asetus), QStringList{"A = 1"});
        EXPECT_EQ(errorOf([&] { readLines(puuttuva); }), err::FileNotFound);
        EXPECT_FALSE(isRegularFile(puuttuva));
        {
            FileReadScope sisempi; // a nested scope keeps the outer one's reads
            EXPECT_EQ(readLines(asetus), QStringList{"A = 1"});
        }
        EXPECT_EQ(readLines(asetus), QStringList{"A = 1"});
        // ...but what the job writes itself is.
        writeLines(path("muu.oma"), {"C = 1"});
        EXPECT_EQ(readLines(asetus), QStringList{"A = 2"});
        EXPECT_EQ(readLines(puuttuva), QStringList{"B = 1"});
        EXPECT_TRUE(tryReadLines(puuttuva, rivit));
        EXPECT_EQ(rivit, QStringList{"B = 1"});
        EXPECT_TRUE(isRegularFile(puuttuva));
        Kill(puuttuva);
        EXPECT_FALSE(isRegularFile(puuttuva));
        EXPECT_EQ(errorOf([&] { readLines(puuttuva); }), err::FileNotFound);
    }
    putBytes(asetus, "A = 3\r\n");
    EXPECT_EQ(readLines(asetus), QStringList{"A = 3"});
    QStringList rivit;
    EXPECT_FALSE(tryReadLines(puuttuva, rivit));
    EXPECT_TRUE(tryReadLines(asetus, rivit));
    EXPECT_EQ(rivit, QStringList{"A = 3"});
}

TEST_F(TextFileTest, DirListsLikeTheClassicStatement) {
    for (const char* name : {"b.txt", "A.txt", "c.dat", ".piilo", "noext"})
        putBytes(path(name), "x");
    QDir(dir.path()).mkdir(u8("sub"));

    EXPECT_EQ(Dir(dir.path() + u8("/*.txt")), u8("A.txt"));
    EXPECT_EQ(Dir(), u8("b.txt"));
    EXPECT_EQ(Dir(), u8(""));
    EXPECT_EQ(errorOf([] { Dir(); }), err::InvalidProcedureCall);

    auto all = [](const QString& first) {
        QStringList names;
        for (QString n = first; !n.isEmpty(); n = Dir())
            names.append(n);
        return names;
    };
    EXPECT_EQ(all(Dir(dir.path() + u8("/*.*"))),
              (QStringList{u8("A.txt"), u8("b.txt"), u8("c.dat"), u8("noext")}));
    EXPECT_EQ(all(Dir(dir.path() + u8("/*."))), QStringList{u8("noext")});
    EXPECT_EQ(all(Dir(dir.path() + u8("/?.TXT"))), (QStringList{u8("A.txt"), u8("b.txt")}));
    EXPECT_EQ(all(Dir(dir.path() + u8("/*"), vbHidden)),
              (QStringList{u8(".piilo"), u8("A.txt"), u8("b.txt"), u8("c.dat"), u8("noext")}));
    EXPECT_EQ(
        all(Dir(dir.path() + u8("/*.*"), vbDirectory)),
        (QStringList{u8("."), u8(".."), u8("A.txt"), u8("b.txt"), u8("c.dat"), u8("noext"), u8("sub")}));
    // An empty folder still answers "." to a listing of folders: how a folder's existence is tested.
    EXPECT_EQ(Dir(dir.path() + u8("/sub/*.*"), vbDirectory), u8("."));
    EXPECT_EQ(Dir(dir.path() + u8("/sub/*.*")), u8(""));
    EXPECT_EQ(Dir(dir.path() + u8("/C.DAT")), u8("c.dat"));
    EXPECT_EQ(Dir(dir.path() + u8("/missing/*.*")), u8(""));
    EXPECT_EQ(GetAttr(dir.path() + u8("/sub")) & vbDirectory, vbDirectory);
    EXPECT_EQ(GetAttr(path("c.dat")), vbNormal);
    EXPECT_EQ(errorOf([&] { GetAttr(path("x.dat")); }), err::FileNotFound);
}

TEST_F(TextFileTest, FileStatements) {
    putBytes(path("a.txt"), "12345");
    putBytes(path("b.txt"), "x");
    EXPECT_EQ(FileLen(path("a.txt")), 5);
    EXPECT_LE(qAbs(FileDateTime(path("a.txt")).secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(errorOf([&] { FileLen(path("x.txt")); }), err::FileNotFound);

    FileCopy(path("a.txt"), path("copy.txt"));
    EXPECT_EQ(bytesOf(path("copy.txt")), QByteArray("12345"));
    FileCopy(path("b.txt"), path("copy.txt"));
    EXPECT_EQ(bytesOf(path("copy.txt")), QByteArray("x"));
    EXPECT_EQ(errorOf([&] { FileCopy(path("x.txt"), path("y.txt")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { FileCopy(path("a.txt"), path("no/y.txt")); }), err::PathNotFound);

    Name(path("copy.txt"), path("renamed.txt"));
    EXPECT_EQ(bytesOf(path("renamed.txt")), QByteArray("x"));
    EXPECT_FALSE(QFile::exists(path("copy.txt")));
    EXPECT_EQ(errorOf([&] { Name(path("renamed.txt"), path("a.txt")); }), err::FileAlreadyExists);
    EXPECT_EQ(errorOf([&] { Name(path("copy.txt"), path("z.txt")); }), err::FileNotFound);
    Name(path("renamed.txt"), path("RENAMED.TXT"));
    EXPECT_TRUE(QFile::exists(path("RENAMED.TXT")));

    MkDir(path("kansio"));
    EXPECT_EQ(errorOf([&] { MkDir(path("kansio")); }), err::PathFileAccessError);
    EXPECT_EQ(errorOf([&] { MkDir(path("no/kansio")); }), err::PathNotFound);
    putBytes(path("kansio/f.txt"), "x");
    EXPECT_EQ(errorOf([&] { RmDir(path("kansio")); }), err::PathFileAccessError);
    Kill(path("kansio/*.*"));
    RmDir(path("kansio"));
    EXPECT_FALSE(QFileInfo::exists(path("kansio")));
    EXPECT_EQ(errorOf([&] { RmDir(path("kansio")); }), err::PathNotFound);

    Kill(path("*.TXT"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(errorOf([&] { Kill(path("*.txt")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { Kill(path("no/*.txt")); }), err::PathNotFound);

    const QString before = CurDir();
    ChDir(dir.path());
    EXPECT_EQ(QDir(CurDir()).canonicalPath(), QDir(dir.path()).canonicalPath());
    putBytes(path("here.txt"), "x");
    EXPECT_EQ(Dir(u8("*.txt")), u8("here.txt"));
    ChDir(before);
    EXPECT_EQ(errorOf([&] { ChDir(path("missing")); }), err::PathNotFound);
}

TEST_F(TextFileTest, BinaryFilesByteByByte) {
    const QString p = path("card.rek");
    putBytes(p, QByteArray("HEAD\0\x8E", 6) + "abc");
    Open(p, OpenMode::BinaryRead, 1);
    EXPECT_EQ(Lof(1), 9);
    Seek(1, 6);
    EXPECT_EQ(Seek(1), 6);
    EXPECT_EQ(Get(1, 1), QByteArray("\x8E"));
    QByteArray rest;
    while (!Eof(1))
        rest += Get(1, 2);
    EXPECT_EQ(rest, QByteArray("abc")); // the last read is short, and then the loop ends
    EXPECT_EQ(Get(1, 4), QByteArray());
    EXPECT_EQ(errorOf([] { Put(1, "x"); }), err::BadFileMode);
    EXPECT_EQ(errorOf([] { LineInput(1); }), err::BadFileMode);
    EXPECT_EQ(errorOf([] { Seek(1, 0); }), err::BadRecordNumber);
    EXPECT_EQ(errorOf([&] { Open(path("none.rek"), OpenMode::BinaryRead, 2); }), err::FileNotFound);
    Close(1);

    // Binary read-write creates a missing file, as the classic statement did.
    Open(path("new.bin"), OpenMode::Binary, 2);
    Put(2, "xyz");
    Seek(2, 2);
    Put(2, "Y");
    Seek(2, 1);
    EXPECT_EQ(Get(2, 3), QByteArray("xYz"));
    EXPECT_EQ(errorOf([] { Print(2, u8("x")); }), err::BadFileMode);
    Close(2);
    EXPECT_EQ(bytesOf(path("new.bin")), QByteArray("xYz"));
}

namespace {

QStringList everyEntry(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// The ways a file is replaced whole, each given the bytes it is to hold.
struct Replacer {
    const char* name;
    std::function<void(const QString& target, const QString& source, const QByteArray& bytes)> replace;
};

const Replacer kReplacers[] = {
    {"writeBytes", [](const QString& t, const QString&, const QByteArray& b) { writeBytes(t, b); }},
    {"writeLines",
     [](const QString& t, const QString&, const QByteArray& b) {
         writeLines(t, {QString::fromLatin1(b.chopped(2))});
     }},
    {"FileCopy", [](const QString& t, const QString& s, const QByteArray&) { FileCopy(s, t); }},
};

} // namespace

// A disk that fills up half way through a write: the old file stays as it was, byte for
// byte, no half-written file is left beside it, and the caller hears which file the full disk
// stopped.
TEST_F(TextFileTest, AWriteThatDoesNotFitLeavesTheOldFileWholeAndSaysTheDiskIsFull) {
    const QByteArray old = "PENNINPY\xD6RISTYS = 0.05\r\nHINNOITTELUTAPA = netto\r\n";
    // Larger than the limit below, the old content smaller.
    const QByteArray wanted = QByteArray(3000, 'k') + "\r\n";
    for (const Replacer& r : kReplacers) {
        SCOPED_TRACE(r.name);
        testsupport::ScratchDir own;
        const QString target = own.file(u8("perus.oma"));
        putBytes(target, old);
        const QString source = dir.file(u8("lähde.txt"));
        putBytes(source, wanted);
        const QStringList before = everyEntry(own.path());

        korvio::RuntimeError e;
        {
            testsupport::FileSizeLimit full(1000);
            e = raisedBy([&] { r.replace(target, source, wanted); });
        }
        EXPECT_EQ(e.number, err::DiskFull);
        EXPECT_EQ(e.description,
                  u8("Tiedostoon ") + target + u8(" ei voitu kirjoittaa. ") + korvio::diskFullMessage());
        EXPECT_EQ(bytesOf(target), old);
        EXPECT_EQ(everyEntry(own.path()), before);

        // With room again the same write goes through.
        r.replace(target, source, wanted);
        EXPECT_EQ(bytesOf(target), wanted);
        EXPECT_EQ(everyEntry(own.path()), before);
    }
}

// A read-only disk refuses the new file: the old one stays and the message names the
// folder to check.
TEST_F(TextFileTest, AReadOnlyDiskRefusesTheWriteAndNamesTheFolder) {
    const QString folder = dir.file(u8("levy"));
    testsupport::OwnFileSystem disk(folder, 1 << 20);
    if (!disk.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    const QString target = folder + u8("/mytino.oma");
    putBytes(target, "41\r\n");
    putBytes(path("lähde.txt"), "42\r\n");
    ASSERT_TRUE(disk.makeReadOnly());
    for (const Replacer& r : kReplacers) {
        SCOPED_TRACE(r.name);
        const korvio::RuntimeError e = raisedBy([&] { r.replace(target, path("lähde.txt"), "42\r\n"); });
        EXPECT_EQ(e.number, err::PermissionDenied);
        EXPECT_EQ(e.description, korvio::noWriteAccessMessage(folder));
        EXPECT_EQ(bytesOf(target), QByteArray("41\r\n"));
    }
    EXPECT_EQ(everyEntry(folder), QStringList{u8("mytino.oma")});
}

// A file opened for Output is a new file that takes the name only at its Close: until then
// the name holds what stood there (read, listed and refused for a second writer as before),
// and a file that is dropped on a routine's error path (Abandon) never reaches it.
TEST_F(TextFileTest, OutputKeepsTheEarlierFileUntilItIsClosedWhole) {
    const QString p = path("vienti.txt");
    putBytes(p, "VANHA\r\n");
    const QStringList before = everyEntry(dir.path());
    Open(p, OpenMode::Output, 1);
    Print(1, u8("uusi"));
    PrintPart(1, u8("Ä"));
    EXPECT_EQ(Lof(1), 7);
    EXPECT_EQ(bytesOf(p), QByteArray("VANHA\r\n"));
    EXPECT_EQ(readLines(p), QStringList{u8("VANHA")});
    EXPECT_EQ(errorOf([&] { Open(p, OpenMode::Output, 2); }), err::FileAlreadyOpen);
    EXPECT_EQ(errorOf([&] { Kill(p); }), err::FileAlreadyOpen);
    Close(1);
    EXPECT_EQ(bytesOf(p), QByteArray("uusi\r\n\xC4"));
    EXPECT_EQ(everyEntry(dir.path()), before);

    // Dropped on an error path: the old file stays, a new name stays unmade, and the numbers
    // are free again.
    const QString uusi = path("uusi.txt");
    Open(p, OpenMode::Output, 1);
    Open(uusi, OpenMode::Output, 2);
    Print(1, u8("kesken"));
    Print(2, u8("kesken"));
    Abandon(1);
    Abandon();
    Abandon(7); // a number not open is no error
    EXPECT_EQ(bytesOf(p), QByteArray("uusi\r\n\xC4"));
    EXPECT_FALSE(QFileInfo::exists(uusi));
    EXPECT_EQ(everyEntry(dir.path()), before);
    EXPECT_EQ(FreeFile(), 1);

    // An addition is made in place and stays when it is dropped.
    Open(p, OpenMode::Append, 1);
    Print(1, u8("lisä"));
    Abandon(1);
    EXPECT_EQ(bytesOf(p), QByteArray("uusi\r\n\xC4lis\xE4\r\n"));
}

// A disk that refuses an Output file (full to the last byte, or read-only): the earlier file
// stays byte for byte and nothing is left beside it; the first failure, then every later
// write and the Close of that file raise the classic number with one Finnish text that names
// the file, says it was not saved and that the earlier one is as it was, and why. Close() of
// every file still closes the whole ones and raises the failure once.
TEST_F(TextFileTest, AnOutputFileThatCannotBeWrittenWholeLeavesTheEarlierFile) {
    const QByteArray old = QByteArray(4626, 'v');
    const QString line(1000, u'u');
    const struct {
        const char* name;
        bool readOnly;
        int number;
    } cases[] = {{"full", false, err::DiskFull}, {"read-only", true, err::PermissionDenied}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir own;
        const QString folder = own.file(u8("levy"));
        testsupport::OwnFileSystem disk(folder, 1 << 20);
        if (!disk.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
        const QString target = folder + u8("/raportti.txt");
        putBytes(target, old);
        const QString why = c.readOnly ? korvio::noWriteAccessMessage(folder) : korvio::diskFullMessage();
        const QString told = u8("Tiedostoa ") + target + u8(" ei tallennettu, ja aiempi tiedosto on ennallaan. ") + why;
        const QString whole = path("whole.txt");

        korvio::RuntimeError first;
        QStringList before;
        if (c.readOnly) {
            ASSERT_TRUE(disk.makeReadOnly());
            before = everyEntry(folder);
            first = raisedBy([&] { Open(target, OpenMode::Output, 1); });
        } else {
            disk.fill();
            before = everyEntry(folder);
            Open(whole, OpenMode::Output, 2);
            Print(2, u8("kokonainen"));
            // The work folder's mark needs room too: a disk that is quite full stops the export
            // at its Open already, else at the write that does not fit.
            first = raisedBy([&] {
                Open(target, OpenMode::Output, 1);
                for (int i = 0; i < 300; ++i)
                    Print(1, line);
            });
            if (FreeFile() != 1) {
                EXPECT_EQ(raisedBy([&] { Print(1, u8("x")); }).description, told);
                EXPECT_EQ(bytesOf(target), old);
                const korvio::RuntimeError atClose = raisedBy([] { Close(); });
                EXPECT_EQ(atClose.number, c.number);
                EXPECT_EQ(atClose.description, told);
            } else {
                Close();
            }
            EXPECT_EQ(bytesOf(whole), QByteArray("kokonainen\r\n"));
        }
        EXPECT_EQ(first.number, c.number);
        EXPECT_EQ(first.description, told);
        EXPECT_EQ(korvio::userMessage(first.number, first.description), told);
        EXPECT_EQ(bytesOf(target), old);
        EXPECT_EQ(everyEntry(folder), before);
        EXPECT_EQ(FreeFile(), 1);
    }
}
