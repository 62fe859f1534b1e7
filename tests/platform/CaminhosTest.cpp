// Windows paths of the system mapped onto the installation tree, and connection strings.
#include "core/VXSystem.h"
#include "platform/Caminhos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the mapping between the Windows paths the system uses and a folder tree on the local
// disk. The fixture builds a small tree in a temporary folder and makes it the root, where each
// drive letter is a folder; the tests then map paths and compare them with the real spelling
// there. The root is shared by the whole process, so the destructor puts it back before the
// temporary folder is removed.
class CaminhosTest : public ::testing::Test {
protected:
    CaminhosTest()
    {
        caminhos::defineRaiz(dir.path());
        QDir(dir.path()).mkpath("C/Tolvar/TodasEmpresas/Dados");
        QFile f(dir.path() + "/C/Tolvar/Tolvar.ini");
        f.open(QIODevice::WriteOnly);
    }
    ~CaminhosTest() override { caminhos::defineRaiz(QString()); }
    QTemporaryDir dir;
};

TEST_F(CaminhosTest, DriveLettersAreFoldersAndNamesMatchWithoutCase)
{
    EXPECT_EQ(caminhos::local("c:\\tolvar\\Tolvar.ini"), dir.path() + "/C/Tolvar/Tolvar.ini");
    EXPECT_TRUE(caminhos::existe("C:\\TOLVAR\\TOLVAR.INI"));
    // ESTOQUE.FDB was not created: the folders take the spelling found on disk, and the part that
    // doesn't exist stays as typed.
    EXPECT_EQ(caminhos::local("C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB"),
              dir.path() + "/C/Tolvar/TodasEmpresas/Dados/ESTOQUE.FDB");
    EXPECT_EQ(caminhos::local("d:\\dados\\x.fdb"), dir.path() + "/D/dados/x.fdb");
    EXPECT_FALSE(caminhos::existe("c:\\tolvar\\nada.ini"));
}

TEST_F(CaminhosTest, RelativePathsAndTheProgramFolder)
{
    // The current folder belongs to the process, so it is restored at the end, before the
    // temporary tree goes away.
    const QString before = QDir::currentPath();
    QDir(dir.path()).mkpath("C/Tolvar/Sistema");
    QDir::setCurrent(dir.path() + "/C/Tolvar/Sistema");
    EXPECT_EQ(caminhos::local("..\\TOLVAR.INI"), dir.path() + "/C/Tolvar/Tolvar.ini");
    IniciaPastaExe();
    // The program folder comes from the current folder, turned back into its Windows form with a
    // closing backslash.
    EXPECT_EQ(PastaExe, "C:\\Tolvar\\Sistema\\");
    QDir::setCurrent(before);
}

TEST_F(CaminhosTest, DotDotNeverClimbsAboveTheDriveFolder)
{
    // Each ".." removes one folder and is ignored once the drive's folder is reached: in the
    // second row the first removes tolvar and the other two do nothing.
    const struct { const char* windows; const char* local; } casos[] = {
        {"c:\\..\\..\\etc\\passwd", "/C/etc/passwd"},
        {"C:\\tolvar\\..\\..\\..\\x.txt", "/C/x.txt"},
        {"d:\\a\\..\\b.txt", "/D/b.txt"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(caminhos::local(c.windows), dir.path() + c.local);
    }
}

TEST(IncluiBarraFinalTest, AppendsOneBackslash)
{
    EXPECT_EQ(IncluiBarraFinal("C:\\a"), "C:\\a\\");
    EXPECT_EQ(IncluiBarraFinal("C:\\a\\"), "C:\\a\\");
    // An empty path stays empty, since a lone backslash would mean the root.
    EXPECT_EQ(IncluiBarraFinal(""), "");
}

TEST_F(CaminhosTest, ConnectionStringsInTheirLinuxForm)
{
    // A path without a server is mapped to the local tree. With a server, the leading backslashes
    // go and the port, after either kind of slash, is written as "/3051"; the path after the colon
    // belongs to the server's machine and is left untouched.
    struct Case { const char* windows; QString expected; };
    const Case cases[] = {
        {"C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB", dir.path() + "/C/Tolvar/TodasEmpresas/Dados/ESTOQUE.FDB"},
        {"\\\\SERVIDOR\\C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB", "SERVIDOR:C:\\TOLVAR\\TODASEMPRESAS\\DADOS\\ESTOQUE.FDB"},
        {"\\\\SERVIDOR/3051:C:\\TOLVAR\\ESTOQUE.FDB", "SERVIDOR/3051:C:\\TOLVAR\\ESTOQUE.FDB"},
        {"\\\\localhost\\3051:C:\\TOLVAR\\ESTOQUE.FDB", "localhost/3051:C:\\TOLVAR\\ESTOQUE.FDB"},
        {"SRV:C:\\DADOS\\ESTOQUE.FDB", "SRV:C:\\DADOS\\ESTOQUE.FDB"},
        {"servidor.com/dados/estoque.fdb", "servidor.com/dados/estoque.fdb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(caminhos::conexaoFirebird(c.windows), c.expected) << c.windows;
}

} // namespace
