// The PPLA jobs of the label windows byte for byte, and the port they go to: the device of the
// installation's setting, written as a file.
#include "platform/Caminhos.h"
#include "platform/PortaImpressora.h"
#include "stock/EtiquetasPpla.h"
#include "tests/support/Impressao.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Compares whole label jobs as bytes and then checks the port that receives them. The expected
// jobs are kept as readable lines with the control character spelled <STX>, and this helper turns
// them into the bytes that JobsEtiquetaJoias and JobsEtiquetaRoupas must return. The last test
// sets a temporary directory as the installation's root, maps ports to paths under it through
// conexao.ini, and reads back what EscrevePorta left in a plain file standing for the device.
QByteArray LinhasPplaTeste(const QStringList& linhas)
{
    QByteArray b;
    // CR LF follows each line, the last one too, so expected jobs can simply be joined one after
    // the other.
    for (const QString& l : linhas)
        b += l.toLatin1().replace("<STX>", "\x02") + "\r\n";
    return b;
}

TEST(EtiquetasPplaTest, AJewelleryLineGivesOneJobPerCopyWithThePriceDigits)
{
    // The 26-character description is cut every 12 characters: "ANEL DE OURO", " 18K CRAVEJA" and
    // "DO", so the second piece keeps its leading space. The price 1234.5 travels as the digits
    // 123450 between QV and JO.
    const QByteArray job = LinhasPplaTeste({"<STX>L", "H16", "<STX>c0095", "101100000350010Fostavink",
                                            "101100000350088ANEL DE OURO", "1e2100900230002J1",
                                            "101100000250088 18K CRAVEJA", "101100000060010J1", "101100000150088DO",
                                            "101100000050089QV123450JO", "E", "<STX>Q"});
    // A quantity of 2 repeats the whole job; no copy count inside the job does it.
    EXPECT_EQ(JobsEtiquetaJoias({{"J1", "ANEL DE OURO 18K CRAVEJADO", "", 2, 1234.5}}), job + job);
    // The digits are the price with two decimals and no separator: 9.9 gives 990, and zero still
    // gives three digits.
    const struct { double preco; const char* digitos; } precos[] = {{9.9, "990"}, {1234.5, "123450"}, {0, "000"}};
    for (const auto& p : precos)
        EXPECT_EQ(DigitosPrecoEtiqueta(p.preco), p.digitos) << p.preco;
    EXPECT_TRUE(JobsEtiquetaJoias({}).isEmpty());
}

TEST(EtiquetasPplaTest, ClothesTagsPrintTwoAcrossWithAnOddLastTagAlone)
{
    // One tag of a and two of b make three tags: the first job pairs a with b, the second holds b
    // alone on the left.
    const EtiquetaPpla a{"A1", "CAMISA POLO MANGA CURTA AZUL MARINHO", "REF-9", 1, 49.9};
    const EtiquetaPpla b{"B2", "BONE", "", 2, 1234.5};
    const QString loja = "001   -  CENTRAL";
    // The description breaks after 25 characters, even inside a word: "CAMISA POLO MANGA CURTA A"
    // and "ZUL MARINHO". The repeated description lines further down print the first piece only.
    // The store prints without its number.
    const QStringList esquerdaA = {
        "101100002500010CENTRAL", "101100002350010Prazo de troca em ate", "10110000225001015 dias com a etiqueta",
        "101100002100010REF: REF-9", "101100001800010CAMISA POLO MANGA CURTA A", "101100001600010ZUL MARINHO",
        "101100001420010A1", "101100001310010CAMISA POLO MANGA CURTA A", "1a2102001090010A1", "101100000880010A1",
        "101100000780010CAMISA POLO MANGA CURTA A", "1a2102000540010A1", "101100000350010A1",
        "101100000240010R$ 49,90", "1a2102000020010A1"};
    // Empty values still give their lines: no reference leaves "REF: ", and a short description
    // leaves its second line without text.
    const QStringList direitaB = {
        "101100002500193CENTRAL", "101100002350193Prazo de troca em ate", "10110000225019315 dias com a etiqueta",
        "101100002100193REF: ", "101100001800193BONE", "101100001600193", "101100001420193B2",
        "101100001310193BONE", "1a2102001090193B2", "101100000880193B2", "101100000780193BONE",
        "1a2102000540193B2", "101100000350193B2", "101100000240193R$ 1.234,50", "1a2102000020193B2"};
    // The halves differ only in the four digits after the eleventh, 0193 on the right and 0010 on
    // the left, so the left tag of b is derived from the right one.
    QStringList esquerdaB;
    for (const QString& r : direitaB)
        esquerdaB << r.left(11) + "0010" + r.mid(15);
    const QStringList inicio = {"<STX>L", "<STX>c0000", "H16"};
    const QStringList fim = {"E", "<STX>Q"};
    EXPECT_EQ(JobsEtiquetaRoupas({a, b}, ModeloEtiquetaRoupa::TresLinhas, loja),
              LinhasPplaTeste(inicio + esquerdaA + direitaB + fim) + LinhasPplaTeste(inicio + esquerdaB + fim));

    // The 2-line tag: heat 10, the days differ between halves, one copy asked before the end.
    const QByteArray duas = JobsEtiquetaRoupas({b}, ModeloEtiquetaRoupa::DuasLinhas, loja);
    // The literal is split after \x02 because the c and zeros that follow are hexadecimal digits
    // and would be read as part of the escape.
    for (const char* linha : {"\x02L\r\n\x02" "c0000\r\nH10\r\n101200002500010CENTRAL\r\n",
                              "101100002250010 8 dias com esta etiqueta\r\n", "101100002250193 7 dias com esta etiqueta\r\n",
                              "101100000380197R$ 1.234,50\r\n1a2102000120197B2\r\nQ0001\r\nE\r\n\x02Q\r\n"})
        EXPECT_TRUE(duas.contains(linha)) << linha;
    // The two copies of b fill both halves of one job, so only one start is found.
    EXPECT_EQ(duas.count("\x02L"), 1);

    // The brand's tag: the right "Ref : " of the trimmed code and the price line trimmed whole.
    const QByteArray marca = JobsEtiquetaRoupas({b}, ModeloEtiquetaRoupa::Marca, loja);
    for (const char* linha : {"101200002000010MIRDOVA\r\n", "102100000780014Ref: B2\r\n", "102100000780197Ref : B2\r\n",
                              "101100000300014Ref : B2   R$ 1.234,50\r\n", "101100001150197BONE\r\n"})
        EXPECT_TRUE(marca.contains(linha)) << linha;
}

TEST(EtiquetasPplaTest, TheJobsGoToTheDeviceOfThePortsSetting)
{
    QTemporaryDir raiz;
    // Paths written with the installation's drive letter now resolve under this directory, c:
    // being its C folder.
    caminhos::defineRaiz(raiz.path());
    QDir().mkpath(raiz.path() + "/C/tolvar");
    const QString dispositivo = raiz.path() + "/porta-com2";
    {
        // The braces end the QSettings before the port is looked up, since its destructor writes
        // pending values to the file.
        QSettings s(caminhos::local("c:\\tolvar\\conexao.ini"), QSettings::IniFormat);
        s.setValue("portas/COM2", dispositivo);
    }
    // COM1 and LPT1 have no entry yet and get their default devices; the lower-case name is
    // accepted too.
    EXPECT_EQ(DispositivoDaPorta("COM1"), "/dev/ttyS0");
    EXPECT_EQ(DispositivoDaPorta("lpt1"), "/dev/lp0");
    EXPECT_EQ(DispositivoDaPorta("COM2"), dispositivo);
    QString erro;
    // A name that is no port is never opened as a path.
    EXPECT_FALSE(EscrevePorta("../../etc/passwd", "x", &erro));
    EXPECT_EQ(erro, "A porta ../../etc/passwd não existe.");
    const QByteArray jobs = JobsEtiquetaJoias({{"J1", "ANEL", "", 1, 9.9}});
    // A device that is not there is told and not made.
    EXPECT_FALSE(EscrevePorta("COM2", jobs, &erro));
    EXPECT_EQ(erro, "A porta COM2 (" + dispositivo + ") não foi encontrada neste computador.");
    EXPECT_FALSE(QFile::exists(dispositivo));
    {
        // Opening for writing creates the empty file, the one thing the refused write above
        // lacked.
        QFile presente(dispositivo);
        ASSERT_TRUE(presente.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(EscrevePorta("COM2", jobs, &erro)) << erro.toStdString();
    QFile f(dispositivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), jobs);
    {
        QSettings s(caminhos::local("c:\\tolvar\\conexao.ini"), QSettings::IniFormat);
        // The folders of this path do not exist either, and the refusal is still told with the
        // port's name.
        s.setValue("portas/LPT2", raiz.path() + "/sem/pasta/lp1");
    }
    EXPECT_FALSE(EscrevePorta("LPT2", jobs, &erro));
    EXPECT_TRUE(erro.startsWith("A porta LPT2 (")) << erro.toStdString();
    // A device that exists and refuses writing tells why.
    {
        QSettings s(caminhos::local("c:\\tolvar\\conexao.ini"), QSettings::IniFormat);
        // A directory exists but cannot be opened for writing, so this gets past the check for a
        // missing device and fails at the opening.
        s.setValue("portas/LPT1", raiz.path());
    }
    EXPECT_FALSE(EscrevePorta("LPT1", jobs, &erro));
    EXPECT_TRUE(erro.startsWith("Erro de entrada/saída na porta LPT1")) << erro.toStdString();
    // The temporary directory goes away on return, so the root must stop pointing at it.
    caminhos::defineRaiz(QString());
}

} // namespace
