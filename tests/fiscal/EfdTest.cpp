// The EFD ICMS/IPI file of a store and a month: the writer on a real database, and the window a
// clerk opens from the menu, types the period into and runs.
#include "tests/registers/AmbienteCadastros.h"

#include "core/Unt_FrameSalvaESai.h"
#include "core/VXSystem.h"
#include "db/Decimal.h"
#include "fiscal/efd/CarregaTxt.h"
#include "fiscal/efd/FormasEfd.h"
#include "fiscal/efd/Unt_DadosEfd.h"
#include "fiscal/efd/Unt_Sintegra.h"
#include "platform/ReportText.h"
#include "fiscal/efd/VerificadorEfd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLocale>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

const QString kChave1 = QStringLiteral("33240311222333000144550010000001001234567890");
const QString kChave3 = QStringLiteral("33240311222333000144550020000003009876543210");

// The empty fields that close a C170 line: COD_NAT to COD_CTA, and VL_ABAT_NT of the 2024 layout
// (the line once stopped one field short of even the 2013 layout).
QString FimC170()
{
    return QString(27, QLatin1Char('|'));
}
// Those after the ICMS and ICMS-ST fields of an item: IND_APUR to COD_CTA, and VL_ABAT_NT.
QString FimC170ComIcms()
{
    return QString(20, QLatin1Char('|'));
}

// The 9900 rows of the documents' month: every record type of the file once, in the order each
// first appears, block 9's own included (no row of a type the file lacks, and 9900, 9990 and 9999
// counted as well).
const std::vector<efd::ContagemEfd> kContagemMes = {
    {"0000", 1}, {"0001", 1}, {"0005", 1}, {"0100", 1}, {"0150", 3}, {"0190", 2}, {"0200", 3},
    {"0990", 1}, {"B001", 1}, {"B990", 1}, {"C001", 1}, {"C100", 2}, {"C170", 3}, {"C190", 3},
    {"C400", 1}, {"C405", 2}, {"C990", 1}, {"D001", 1}, {"D990", 1}, {"E001", 1}, {"E100", 1},
    {"E110", 1}, {"E990", 1}, {"G001", 1}, {"G990", 1}, {"H001", 1}, {"H990", 1}, {"K001", 1},
    {"K990", 1}, {"1001", 1}, {"1010", 1}, {"1600", 2}, {"1990", 1}, {"9001", 1}, {"9900", 37},
    {"9990", 1}, {"9999", 1},
};

QStringList Linhas9900(const std::vector<efd::ContagemEfd>& contagem)
{
    QStringList l;
    for (const efd::ContagemEfd& c : contagem)
        l << QStringLiteral("|9900|%1|%2|").arg(c.registro).arg(c.linhas);
    return l;
}

// The layout of March 2024 (018) and an original file: the line once declared 007 and a substitute.
const QString k0000 =
    QStringLiteral("|0000|018|0|01032024|31032024|LUMBRANO QUIMICA LTDA|12345678000195||RJ|77123456|3304557|4455667|123456789|A|1|");
const QString k0005 =
    QStringLiteral("|0005|LUMBRANO|20040002|AV RIO BRANCO|156|SALA 4|CENTRO|2122334455|2199887766|fiscal@lumbrano.com.br|");
const QString k0100 = QStringLiteral("|0100|CARLA CONTADORA|12345678909|RJ-098765/O-1|44555666000177|24020005|RUA DA CONCEICAO|88|"
                                     "SL 301|ICARAI|2127178899|2127178800|carla@contab.com.br|3303302|");
// The units the month's items are declared in, and no other of the register (KG is unused).
const QStringList k0190 = {"|0190|LT|LITRO|", "|0190|UN|UNIDADE|"};

// Block E of March 2024: the period, and the settlement of block C's ICMS (`creditos` the
// entries' ICMS, in cents), a credit to carry over as no exit is in the file.
QStringList BlocoEDoMes(qint64 creditos)
{
    const QString c = efd::ValorEfd(Decimal(creditos, 2), 2);
    return {"|E001|0|", "|E100|01032024|31032024|",
            "|E110|0,00|0,00|0,00|0,00|" + c + "|0,00|0,00|0,00|0,00|0,00|0,00|0,00|" + c + "|0,00|", "|E990|4|"};
}

// The blocks the layout asks for in every file, written without data.
QStringList BlocosSemDados(std::initializer_list<const char*> blocos)
{
    QStringList l;
    for (const char* b : blocos)
        l << QLatin1Char('|') + QLatin1String(b) + QStringLiteral("001|1|") << QLatin1Char('|') + QLatin1String(b) + QStringLiteral("990|2|");
    return l;
}

// The whole file of the documents' month. Block 0 no longer declares clients' registrations as the
// firm's own (0015), declares the item X404 its purchase brings (counted in units, as its C170 line),
// and writes 0200 with ALIQ_ICMS and CEST; an item without a tax row has CST_ICMS 090; block C opens with data and closes with its count; 1010 has the layout's thirteen
// indicators; 1600 names the card administrator, declared in 0150 (it once named the client); 1001 opens
// a block with data. Block C writes the freight code of the layout (the form's "1", by the issuer,
// is "0" since 2012; "9" none), the entry's CFOP of a supplier's exit code (5405, a sale under tax
// substitution, enters as 1403, the purchase for resale under it; 5102 as 1102; both were written
// as the supplier's), the ICMS of each item and the analytic records of each note; block E settles
// the period's ICMS from them.
QStringList ArquivoDoMes()
{
    QStringList l;
    l << k0000 << "|0001|0|" << k0005 << k0100
      << "|0150|F20|QUIMICOS DO BRASIL SA|01058|11222333000144||99887766|3304557|200012345|AV BRASIL|500|GALPAO 3|TIJUCA|"
      << "|0150|F30|REDE ALFA PAGAMENTOS SA|01058|44555666000122|||3304557||AV PAULISTA|1000||TIJUCA|"
      << "|0150|F31|BETA CARTOES LTDA|01058|77888999000133|||3303302||RUA DOS CARTOES|45||ICARAI|" << k0190
      << "|0200|P1|ACIDO SULFURICO||P1|LT|00|28070010||||||"
      << "|0200|P2|BALDE PLASTICO||P2|UN|00|||||||"
      << "|0200|X404|X404||X404|UN|00|||||||"
      << "|0990|13|"
      << BlocosSemDados({"B"})
      << "|C001|0|"
      << "|C100|0|1|F20|55|00|1|100|" + kChave1 +
             "|02032024|04032024|1234,50|1|10,00|0,00|1244,50|9|0,00|3,33|-10,00|21,00|2,52|0,00|0,00|12,34|20,37|93,82|0,00|0,00|"
      << "|C170|1|P1|ACIDO SULFURICO|3,00000|LT|21,75|0,30|0|260|1403||0,00|0,00|0,00|0,00|0,00|0,00|" + FimC170ComIcms()
      << "|C170|2|P2|BALDE PLASTICO|2,00000|UN|21,00|0,00|0|090|1102||21,00|12,00|2,52|0,00|0,00|0,00|" + FimC170ComIcms()
      // The note's total less what its items carry (its freight, insurance and expenses, less its
      // own discount) shared by the records' values: 1192,05 as 602,34 and 589,71.
      << "|C190|260|1403|0,00|623,79|0,00|0,00|0,00|0,00|0,00|0,00||"
      << "|C190|090|1102|12,00|610,71|21,00|2,52|0,00|0,00|0,00|0,00||"
      << "|C100|0|1|F20|55|00|2|300|" + kChave3 +
             "|15032024|16032024|6,00|0|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"
      << "|C170|1|X404||1,50000|UN|6,00|0,00|0|090|1102||0,00|0,00|0,00|0,00|0,00|0,00|" + FimC170ComIcms()
      << "|C190|090|1102|0,00|6,00|0,00|0,00|0,00|0,00|0,00|0,00||"
      << "|C400|2D|MP-4000 TH FI|BE0908|001|"
      << "|C405|20032024|2|145|9876|10000,00|2345,60|"
      << "|C405|21032024|2|146|9900|12345,60|0,00|"
      << "|C990|13|"
      << BlocosSemDados({"D"}) << BlocoEDoMes(252) << BlocosSemDados({"G", "H", "K"})
      << "|1001|0|"
      << "|1010|N|N|N|N|N|N|S|N|N|N|N|N|N|"
      << "|1600|F30|160,00|0,00|"
      << "|1600|F31|0,00|45,50|"
      << "|1990|5|"
      << "|9001|0|" << Linhas9900(kContagemMes) << "|9990|40|"
      << "|9999|85|";
    return l;
}

// The progress log of a whole generation; the reductions follow the store's printer, and the
// blocks the layout asks for have their lines.
QStringList ProgressoCompleto(bool comImpressora = true)
{
    QStringList l{"Registros gerados para o arquivo magnético",
                  "",
                  "Iniciando 0000 Abertura",
                  "Fim do registro 0000",
                  "Iniciando 0001 Abertura do bloco 0",
                  "Fim do registro 0001",
                  "Iniciando 0005 Dados complementares da entidade",
                  "Fim do registro 0005",
                  "Iniciando 0015 Dados dos clientes contribuinte substituto",
                  "Fim do registro 0015",
                  "Iniciando 0100 Dados do contabilista",
                  "Fim do registro 0100",
                  "Iniciando 0150 Clientes / Fornecedores com compras / vendas",
                  "Fim do registro 0150",
                  "Registro 0190 Unidades de medida",
                  "Fim registro 0190",
                  "Registro 0200 Tabela de identificação do ítem",
                  "Fim do registro 0200",
                  "Início do registro 0990",
                  "Fim do registro 0990",
                  "Início do bloco B",
                  "Fim do registro B001",
                  "Encerramento do bloco B",
                  "Fim do registro B990",
                  "Início do registro C001",
                  "Fim do registro C001",
                  "Início do registro C100",
                  "Fim do registro C100",
                  "Início do registro C170",
                  "Fim do registro 0170",
                  "Início do registro C190",
                  "Fim do registro C190",
                  "Registro 0400 Impressoras Fiscais"};
    if (comImpressora)
        l << "Fim registro C400"
          << "Registro C405 Redução Z"
          << "Fim registro C405"
          << "Registro 0400 Impressoras Fiscais";
    l << "Fim registro C400"
      << "Início do registro C990"
      << "Fim do registro C990";
    for (const char* b : {"D", "E", "G", "H", "K"}) {
        l << QStringLiteral("Início do bloco ") + QLatin1String(b) << QStringLiteral("Fim do registro ") + QLatin1String(b) + QStringLiteral("001");
        if (QLatin1String(b) == QLatin1String("E"))
            l << "Início do registro E100 Período da apuração do ICMS"
              << "Fim do registro E100"
              << "Início do registro E110 Apuração do ICMS"
              << "Fim do registro E110"
              << "Início do registro E116 Obrigações do ICMS a recolher"
              << "Fim do registro E116";
        l << QStringLiteral("Encerramento do bloco ") + QLatin1String(b)
          << QStringLiteral("Fim do registro ") + QLatin1String(b) + QStringLiteral("990");
    }
    l << "Registro 1001 Outras informações"
      << "Início do registro 1001"
      << "Fim registro 1001"
      << "Início registro 1010"
      << "Registro 1010 "
      << "Fim registro 1010"
      << "Início registro 1600 Operações com cartão de crédito / débito"
      << "Registro 1600 "
      << "Fim registro 1600"
      << "Início registro 1990"
      << "Registro 1990 "
      << "Fim registro 1990"
      << "Início registro 9001"
      << "Registro 9001 "
      << "Fim registro 9001"
      << "Início registro 9900"
      << "Fim registro 9900"
      << "Início registro 9990"
      << "Registro 9990 "
      << "Fim registro 9990"
      << "Início registro 9999"
      << "Registro 9999 "
      << "Fim registro 9999"
      << "Fim do arquivo";
    return l;
}

const QString kMensagemFinal = QStringLiteral(
    "O txt foi gerado na pasta solicitada. Não se esqueça de usar o validador da receita para envia-lo corretamente.");
const QString kSemChave = QStringLiteral(
    "As compras abaixo não têm a chave de acesso da NF-e gravada e ficaram fora do bloco C do arquivo:\r"
    "nota N200 de 21 - FORNECEDOR SEM DOC (06/03/2024)\rnota N500 de 23 - SEM CHAVE COMERCIO LTDA (08/03/2024)");

class EfdTest : public AmbienteCadastros {
protected:
    EfdTest()
    {
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LUMBRANO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        RegistraJanelaEfd();
        tdb.exec(
            "insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('RJ', '33', 'RIO DE JANEIRO');"
            "insert into CIDADE (CODCID, CIDADE, CODNFE) values (1, 'RIO DE JANEIRO', 3304557);"
            "insert into CIDADE (CODCID, CIDADE, CODNFE) values (2, 'NITEROI', 3303302);"
            "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
            "insert into BAIRRO (CODBAI, BAIRRO) values (2, 'ICARAI');"
            "insert into BAIRRO (CODBAI, BAIRRO) values (3, 'TIJUCA');"
            "insert into LOJA (CDLOJA, RAZAO, FANTASIA, CGC, ESTADO, INSCEST, CODCID, INSCMUNI, SUFRAMA, PERFIL, IND_ATIV,"
            " CEP, ENDERECO, NUMERO, COMPLEMENTO, CODBAI, TELEFONE, FAX, EMAIL, CONT_NOME, CONT_CPF, CONT_CRC, CONT_CNPJ,"
            " CONT_CEP, CONT_ENDERECO, CONT_NUMERO, CONT_COMPLEMENTO, CONT_CODBAI, CONT_FONE, CONT_FAX, CONT_EMAIL, CONT_CODCID)"
            " values ('001', ' LUMBRANO QUIMICA LTDA ', 'LUMBRANO', '12.345.678/0001-95', 'RJ', '77123456', 1, '4455667',"
            " '123456789', 'A', '1', '20040-002', 'AV RIO BRANCO', 156, 'SALA 4', 1, '(21) 2233-4455 R12', '21 9988-7766 x',"
            " 'fiscal@lumbrano.com.br', 'CARLA CONTADORA', '123.456.789-09', 'RJ-098765/O-1', '44.555.666/0001-77',"
            " '24020-005', 'RUA DA CONCEICAO', 88, 'SL 301', 2, '2127178899', '2127178800', 'carla@contab.com.br', 2);"
            // The branch keeps what the file cannot go without: its state, registration, city and
            // address, its profile and its accountant.
            "insert into LOJA (CDLOJA, RAZAO, FANTASIA, ESTADO, INSCEST, CODCID, CEP, ENDERECO, NUMERO, CODBAI, PERFIL, IND_ATIV,"
            " CONT_NOME, CONT_CPF, CONT_CRC, CONT_EMAIL, CONT_CODCID) values ('002', 'FILIAL NORTE LTDA', 'FILIAL', 'RJ',"
            " '77123457', 2, '24020-005', 'RUA DA PRAIA', 10, 2, 'B', '1', 'DARIO CONTADOR', '529.982.247-25', 'RJ-111222/O-3',"
            " 'dario@contab.com.br', 1);"
            "insert into UNIDADE (CDUND, DESCRUND) values ('UN', 'UNIDADE');"
            "insert into UNIDADE (CDUND, DESCRUND) values ('LT', 'LITRO');"
            "insert into UNIDADE (CDUND, DESCRUND) values ('KG', 'QUILOGRAMA')");
        pasta = QDir(saida.path());
    }

    // The month's documents of store 001, and the neighbours that must stay out: another store's
    // sale, printer and reduction, an other movement, a sale and a reduction of April, and a
    // February purchase of another supplier under the same note number as a purchase of March.
    void documentos(int ano = 2024)
    {
        QString sql = QStringLiteral(
            "insert into CLIENTES (CDCLIE, NOME, TIPO, CGC, INSCEST, ESTRES, CIDRES, BAIRES, CODSUFRAMA, LOGRADOURO, ENDRES,"
            " NUMERO, COMPLEMENTO) values (10, 'ACME INDUSTRIA LTDA', 'J', '98765432000110', '88.765.432', 'RJ', 2, 2, '10.0012.345',"
            " 'RUA', 'DAS FLORES', '12', 'LOJA B');"
            "insert into CLIENTES (CDCLIE, NOME, TIPO, ESTRES) values (11, 'JOSE SEM CPF', 'F', 'RJ');"
            "insert into CLIENTES (CDCLIE, NOME, TIPO, ESTRES) values (12, 'BETA SEM CNPJ LTDA', 'J', 'SP');"
            "insert into CLIENTES (CDCLIE, NOME, TIPO, CPF, ESTRES, CIDRES, BAIRES, LOGRADOURO, ENDRES, NUMERO, COMPLEMENTO)"
            " values (13, 'MARIA SILVA', 'F', '12345678909', 'RJ', 1, 1, 'TRAVESSA', 'DO OUVIDOR', '7', 'CASA');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CGC, INSCEST, CDCID, SUFRAMA, LOGRADOURO, ENDERECO, NUMERO, COMPLEMENTO, CDBAI)"
            " values (20, 'QUIMICOS DO BRASIL SA', 'QUIMICOS', 'F', '11222333000144', '99887766', 1, '200012345', 'AV', 'BRASIL', '500',"
            " 'GALPAO 3', 3);"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CGC, CPF) values (21, 'FORNECEDOR SEM DOC', 'SEM DOC', 'F', '', '');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CGC, ENDERECO) values (22, 'OUTRO FORNECEDOR LTDA', 'OUTRO', 'F',"
            " '55666777000188', 'RUA DOIS');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CPF, ENDERECO) values (23, 'SEM CHAVE COMERCIO LTDA', 'SEM CHAVE', 'F', '98765432100',"
            " 'RUA UM');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('P1', 'ACIDO SULFURICO', 'LT');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('P2', 'BALDE PLASTICO', 'UN');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('P3', 'CORANTE AZUL', 'KG');"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('P9', 'PRODUTO DO OUTRO', 'KG');"
            "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB, ORIGMERC) values ('P1', '28070010', '60 ', '2');"
            "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB) values ('P3', '32041200', '000');"
            "insert into IMPOSTOMERC (CDMRC, NCM, ESPECIETRIB) values ('P9', '99999999', '090');"
            // The card administrators, registered as creditors.
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CGC, CDCID, LOGRADOURO, ENDERECO, NUMERO, CDBAI)"
            " values (30, 'REDE ALFA PAGAMENTOS SA', 'REDE ALFA', 'C', '44555666000122', 1, 'AV', 'PAULISTA', '1000', 3);"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, CGC, CDCID, LOGRADOURO, ENDERECO, NUMERO, CDBAI)"
            " values (31, 'BETA CARTOES LTDA', 'BETA', 'C', '77888999000133', 2, 'RUA', 'DOS CARTOES', '45', 2);"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO, CARTAODC, CDADMCARTAO) values ('CC', 'CARTAO CREDITO', 'C', 30);"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO, CARTAODC, CDADMCARTAO) values ('CD', 'CARTAO DEBITO', 'D', 31);"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('DN', 'DINHEIRO');"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO, CARTAODC) values ('BO', 'BOLETO', 'X');"
            // Sales of March: two to the company with a state registration, one to each client
            // without its document, one to the person, one to a client no longer registered.
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 100, 'V', 10, '2024-03-05');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 101, 'V', 10, '2024-03-12');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 102, 'V', 11, '2024-03-13');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 103, 'V', 12, '2024-03-14');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 104, 'V', 13, '2024-03-31');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 105, 'V', 14, '2024-03-01');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 106, 'V', 11, '2024-04-01');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('001', 107, 'C', 10, '2024-03-06');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, DTVND) values ('002', 200, 'V', 10, '2024-03-07');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 100, 'V', 1, 'P1', 2, 5);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 100, 'V', 2, 'X404', 1, 3);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 104, 'V', 1, 'P2', 4, 2);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 106, 'V', 1, 'P9', 1, 1);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 107, 'C', 1, 'P9', 1, 1);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('002', 200, 'V', 1, 'P9', 1, 1);"
            // Rows of store 001 under the number of store 002's sale: they belong to no sale of 001.
            "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 200, 'V', 1, 'P9', 1, 1);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('001', 200, 1, 'CC', 77);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('001', 100, 1, 'CC', 120);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('001', 100, 2, 'CC', 30);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('001', 100, 3, 'DN', 50);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('001', 101, 1, 'BO', 99);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('001', 104, 1, 'CD', 45.5);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('001', 104, 2, 'CC', 10);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, VALOR) values ('002', 200, 1, 'CC', 500);"
            // Purchases: two with an NF-e key, two without, and supplier 22's February note N100.
            "insert into CABCOMPRAS (CDLOJA, CDFRN, NDOCUM, SERIE, CHV_NFE, DTEMISSAO, DTENTR, TOTALNOTA, TIPO, DESCONTO,"
            " SUBTOTALNF, TPFRETE, VALSEGURO, OUTRASDESP, BASEICMS, ICMS, IPI, VLPIS, VLCOFINS) values ('001', 20, 'N100', '1',"
            " '33240311222333000144550010000001001234567890', '2024-03-02', '2024-03-04', 1234.5, '1', 10, 1244.5, '9', 3.33,"
            " -10, 1000, 180, 12.34, 20.37, 93.82);"
            "insert into CABCOMPRAS (CDLOJA, CDFRN, NDOCUM, SERIE, DTEMISSAO, DTENTR, TOTALNOTA) values ('001', 21, 'N200', '1',"
            " '2024-03-06', '2024-03-07', 70);"
            "insert into CABCOMPRAS (CDLOJA, CDFRN, NDOCUM, SERIE, CHV_NFE, DTEMISSAO, DTENTR, TOTALNOTA) values ('001', 23, 'N500',"
            " '1', '', '2024-03-08', '2024-03-09', 80);"
            "insert into CABCOMPRAS (CDLOJA, CDFRN, NDOCUM, SERIE, CHV_NFE, DTEMISSAO, DTENTR, TOTALNOTA, TIPO, TPFRETE) values"
            " ('001', 20, 'N300', '2', '33240311222333000144550020000003009876543210', '2024-03-15', '2024-03-16', 6, '0', '1');"
            "insert into CABCOMPRAS (CDLOJA, CDFRN, NDOCUM, SERIE, CHV_NFE, DTEMISSAO, DTENTR, TOTALNOTA) values ('001', 22, 'N100',"
            " '5', '33240255666777000188550050000001001111111111', '2024-02-10', '2024-02-12', 40);"
            "insert into MERCCOMPRAS (CDLOJA, CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, DESCONTO, CFOP) values"
            " ('001', 20, 'N100', 1, 'P1', 3, 7.25, 0.10, '5.405');"
            "insert into MERCCOMPRAS (CDLOJA, CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, CFOP, PERCICMS) values"
            " ('001', 20, 'N100', 2, 'P2', 2, 10.5, '1.102', 12);"
            "insert into MERCCOMPRAS (CDLOJA, CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, CFOP) values"
            " ('001', 21, 'N200', 1, 'P1', 10, 7, '1.102');"
            "insert into MERCCOMPRAS (CDLOJA, CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, CFOP) values"
            " ('001', 23, 'N500', 1, 'P3', 8, 10, '1.102');"
            "insert into MERCCOMPRAS (CDLOJA, CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, CFOP) values"
            " ('001', 20, 'N300', 1, 'X404', 1.5, 4, '5.102');"
            "insert into MERCCOMPRAS (CDLOJA, CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, CFOP) values"
            " ('001', 22, 'N100', 1, 'P9', 4, 10, '1.102');"
            "insert into IMPRESSORASPAF (CDLOJA, MODELO, SERIE, TERMINAL) values ('001', 'MP-4000 TH FI', 'BE0908', '001');"
            "insert into IMPRESSORASPAF (CDLOJA, MODELO, SERIE, TERMINAL) values ('002', 'TM-T88 FB', 'EP7777', '002');"
            "insert into ECF_REDUCAOZ (CDLOJA, DTMOV, CRO, CRZ, COOFINAL, GT, VENDABRUTA) values"
            " ('001', '2024-03-20', 2, 145, 9876, 10000, 2345.60);"
            "insert into ECF_REDUCAOZ (CDLOJA, DTMOV, CRO, CRZ, COOFINAL, GT) values ('001', '2024-03-21', 2, 146, 9900, 12345.6);"
            "insert into ECF_REDUCAOZ (CDLOJA, DTMOV, CRO, CRZ, COOFINAL, GT, VENDABRUTA) values"
            " ('001', '2024-04-02', 2, 147, 9950, 13000, 655.4);"
            "insert into ECF_REDUCAOZ (CDLOJA, DTMOV, CRO, CRZ, COOFINAL, GT, VENDABRUTA) values"
            " ('002', '2024-03-20', 1, 50, 300, 5000, 100)");
        // The same month of another year: every date moves with it.
        tdb.exec(sql.replace(QStringLiteral("'2024-"), QStringLiteral("'%1-").arg(ano)));
    }

    // Generates March 2024 of a store into `arquivo` of the output folder; the file's lines.
    QStringList gera(const QString& loja = QStringLiteral("001"), const QString& arquivo = QStringLiteral("efd.txt"))
    {
        efd::CarregaTxt gerador(tdb.db(), loja, QDate(2024, 3, 1), QDate(2024, 3, 31));
        gerador.progresso = [this](const QString& l) { progresso << l; };
        progresso.clear();
        gerador.Gera(pasta.filePath(arquivo));
        // The settlement kept, as the window commits it.
        tdb.db().defaultTransaction().commit();
        contagem = gerador.Contagem();
        linhasContadas = gerador.LinhasDoArquivo();
        return lidas(arquivo);
    }
    QByteArray bytes(const QString& arquivo = QStringLiteral("efd.txt")) const
    {
        QFile f(pasta.filePath(arquivo));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file's lines as its bytes hold them, each ended by CR LF.
    QStringList lidas(const QString& arquivo = QStringLiteral("efd.txt")) const
    {
        const QByteArray b = bytes(arquivo);
        EXPECT_TRUE(b.isEmpty() || b.endsWith("\r\n"));
        QStringList l = report::fromWindows1252(b).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    static QStringList comCodigo(const QStringList& linhas, const QString& codigo)
    {
        return linhas.filter(QRegularExpression(QStringLiteral("^\\|%1\\|").arg(codigo)));
    }
    void escreveArquivo(const QString& arquivo, const QByteArray& conteudo)
    {
        QFile f(pasta.filePath(arquivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    // Opens the window from its menu entry and hands it to `drive`, which leaves it open; the
    // window is closed with "Sair" afterwards.
    void naJanela(std::function<void(TFrm_Sintegra&)> drive)
    {
        script.onForm<TFrm_Sintegra>([&](TFrm_Sintegra& j) {
            drive(j);
            j.TFrame21->_SairGrp->click();
            EXPECT_FALSE(j.isVisible());
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("Efd")));
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frm_Sintegra, nullptr);
    }
    static void digitaData(QDateEdit* d, const QDate& data)
    {
        d->setFocus();
        d->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(d, data.toString(QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(d->date(), data);
    }
    static QStringList log(const TFrm_Sintegra& j) { return j.Memo1->toPlainText().split(QLatin1Char('\n')); }

    QTemporaryDir saida;
    QDir pasta;
    QStringList progresso;
    std::vector<efd::ContagemEfd> contagem;
    int linhasContadas = 0;
};

// Blocks without data open with "1" and close with 2; block 1 always holds its 1010, which reports
// no card operations when there are none; 9900 names only the types the file holds; no item, so
// no unit is declared.
TEST_F(EfdTest, AMonthWithoutDocumentsHoldsTheFirmItsUnitsAndTheEmptyBlocks)
{
    tdb.exec("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('001', 1, 'V', '2024-04-01');"
             "insert into IMPRESSORASPAF (CDLOJA, MODELO, SERIE, TERMINAL) values ('002', 'TM-T88 FB', 'EP7777', '002')");
    const std::vector<efd::ContagemEfd> esperada = {
        {"0000", 1}, {"0001", 1}, {"0005", 1}, {"0100", 1}, {"0990", 1}, {"B001", 1}, {"B990", 1},
        {"C001", 1}, {"C990", 1}, {"D001", 1}, {"D990", 1}, {"E001", 1}, {"E100", 1}, {"E110", 1}, {"E990", 1},
        {"G001", 1}, {"G990", 1}, {"H001", 1}, {"H990", 1}, {"K001", 1}, {"K990", 1}, {"1001", 1}, {"1010", 1},
        {"1990", 1}, {"9001", 1}, {"9900", 28}, {"9990", 1}, {"9999", 1},
    };
    // Block E settles the period even when nothing moved: the settlement is all zeros.
    QStringList arquivo;
    arquivo << k0000 << "|0001|0|" << k0005 << k0100 << "|0990|5|" << BlocosSemDados({"B", "C", "D"})
            << BlocoEDoMes(0) << BlocosSemDados({"G", "H", "K"})
            << "|1001|0|"
            << "|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|"
            << "|1990|3|"
            << "|9001|0|" << Linhas9900(esperada) << "|9990|31|"
            << "|9999|55|";
    EXPECT_EQ(gera(), arquivo);
    EXPECT_EQ(contagem, esperada);
    EXPECT_EQ(linhasContadas, 55);
    EXPECT_EQ(progresso, ProgressoCompleto(false));
}

TEST_F(EfdTest, TheMonthsDocumentsGiveTheWholeFileWithItsCounts)
{
    documentos();
    const QStringList esperado = ArquivoDoMes();
    const QStringList arquivo = gera();
    for (int i = 0; i < std::max(arquivo.size(), esperado.size()); ++i)
        EXPECT_EQ(arquivo.value(i), esperado.value(i)) << "line " << i + 1;
    EXPECT_EQ(contagem, kContagemMes);
    EXPECT_EQ(linhasContadas, arquivo.size());
    // Each closing count tells the lines of its block, itself included.
    const auto bloco = [&](QChar b) { return arquivo.filter(QRegularExpression(QStringLiteral("^\\|%1").arg(b))).size(); };
    EXPECT_EQ(comCodigo(arquivo, "0990"), QStringList{QStringLiteral("|0990|%1|").arg(bloco(u'0'))});
    EXPECT_EQ(comCodigo(arquivo, "1990"), QStringList{QStringLiteral("|1990|%1|").arg(bloco(u'1'))});
    EXPECT_EQ(comCodigo(arquivo, "9990"), QStringList{QStringLiteral("|9990|%1|").arg(bloco(u'9'))});
    EXPECT_EQ(comCodigo(arquivo, "9999"), QStringList{QStringLiteral("|9999|%1|").arg(arquivo.size())});
    EXPECT_EQ(comCodigo(arquivo, "C990"), QStringList{QStringLiteral("|C990|%1|").arg(bloco(u'C'))});
    // One 9900 per record type of the file, block 9's own counted too.
    EXPECT_EQ(comCodigo(arquivo, "9900").size(), 37);
    for (const char* proprio : {"|9900|9001|1|", "|9900|9900|37|", "|9900|9990|1|", "|9900|9999|1|"})
        EXPECT_TRUE(arquivo.contains(QLatin1String(proprio))) << proprio;

    // Another store's month: its printer alone, none of store 001's documents.
    const QStringList filial = gera(QStringLiteral("002"), QStringLiteral("filial.txt"));
    EXPECT_EQ(comCodigo(filial, "C400"), QStringList{"|C400|2D|TM-T88 FB|EP7777|002|"});
    EXPECT_EQ(comCodigo(filial, "C405"), QStringList{"|C405|20032024|1|50|300|5000,00|100,00|"});
    // A client's state registration is not the firm's own as a substitute: no 0015.
    EXPECT_TRUE(comCodigo(filial, "0015").isEmpty());
    // Block 0 declares what the file's records name: the card administrator of its 1600, and
    // neither the client nor the product of its sale, which no record names (they once were).
    EXPECT_EQ(comCodigo(filial, "0150"), (QStringList{"|0150|F30|REDE ALFA PAGAMENTOS SA|01058|44555666000122|||3304557||"
                                                      "AV PAULISTA|1000||TIJUCA|"}));
    EXPECT_TRUE(comCodigo(filial, "0200").isEmpty());
    EXPECT_EQ(comCodigo(filial, "1600"), QStringList{"|1600|F30|500,00|0,00|"});
}

TEST_F(EfdTest, AStoredTextNeverAddsFieldsOrLinesAndTheFileIsWindows1252)
{
    documentos();
    tdb.exec("update FORNEC set RAZAO = 'QUÍMICOS|INDÚSTRIA' || ascii_char(13) || ascii_char(10) || 'AÇO' where CDFRN = 20;"
             "update LOJA set FANTASIA = 'AÇO' || ascii_char(9) || 'FINO' where CDLOJA = '001'");
    const QStringList arquivo = gera();
    EXPECT_EQ(arquivo.size(), ArquivoDoMes().size());
    EXPECT_EQ(comCodigo(arquivo, "0150").value(0),
              "|0150|F20|QUÍMICOS INDÚSTRIA  AÇO|01058|11222333000144||99887766|3304557|200012345|AV BRASIL|500|GALPAO 3|TIJUCA|");
    // 1600 names the administrator by its participant code, declared in 0150.
    EXPECT_EQ(comCodigo(arquivo, "1600").value(0), "|1600|F30|160,00|0,00|");
    EXPECT_TRUE(comCodigo(arquivo, "0005").value(0).startsWith("|0005|AÇO FINO|20040002|"));
    const QByteArray b = bytes();
    EXPECT_EQ(b.count("\r\n"), arquivo.size());
    EXPECT_EQ(b.count('\n'), arquivo.size()) << "no line break of its own";
    EXPECT_TRUE(b.contains("|0005|A\xC7O FINO|"));
    EXPECT_TRUE(b.contains("IND\xDASTRIA  A\xC7O|"));
    EXPECT_FALSE(b.contains("\xC3")) << "no UTF-8 bytes";
    EXPECT_TRUE(b.endsWith("|9999|85|\r\n"));
}

TEST_F(EfdTest, ValueFormsNeverDependOnTheWorkstation)
{
    struct Caso {
        const char* nome;
        std::function<QString()> valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {"1234,5", [] { return efd::ValorEfd(Decimal(12345, 1), 2); }, "1234,50"},
        {"-10", [] { return efd::ValorEfd(Decimal(-10, 0), 2); }, "-10,00"},
        {"1234567,891 rounded", [] { return efd::ValorEfd(Decimal(1234567891, 3), 2); }, "1234567,89"},
        {"0,125 up", [] { return efd::ValorEfd(Decimal(125, 3), 2); }, "0,13"},
        {"-0,125 away from zero", [] { return efd::ValorEfd(Decimal(-125, 3), 2); }, "-0,13"},
        {"-0,004 is no negative", [] { return efd::ValorEfd(Decimal(-4, 3), 2); }, "0,00"},
        {"double 2,675", [] { return efd::ValorEfd(efd::DecimalDeDouble(2.675), 2); }, "2,68"},
        {"double 1234,5", [] { return efd::ValorEfd(efd::DecimalDeDouble(1234.5), 2); }, "1234,50"},
        {"quantity 3", [] { return efd::ValorEfd(efd::DecimalDeDouble(3), 5); }, "3,00000"},
        {"quantity 0,1", [] { return efd::ValorEfd(efd::DecimalDeDouble(0.1), 5); }, "0,10000"},
        {"3 x 0,1", [] { return efd::ValorEfd(efd::ProdutoEfd(efd::DecimalDeDouble(3), efd::DecimalDeDouble(0.1), 2), 2); }, "0,30"},
        {"1,005 x 1", [] { return efd::ValorEfd(efd::ProdutoEfd(efd::DecimalDeDouble(1.005), Decimal(10000, 4), 2), 2); }, "1,01"},
        {"date", [] { return efd::DataEfd(QDate(2024, 3, 5)); }, "05032024"},
        {"no date", [] { return efd::DataEfd(QDate()); }, ""},
        {"store CNPJ", [] { return efd::CnpjDaLoja(QStringLiteral("12.345.678/0001-95")); }, "12345678000195"},
        {"short CNPJ", [] { return efd::CnpjDaLoja(QStringLiteral("12.345.6")); }, "123456"},
        {"store CEP", [] { return efd::CepDaLoja(QStringLiteral("20040-002")); }, "20040002"},
    };
    const QLocale antes;
    for (const QLocale& l : {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale(QLocale::English, QLocale::UnitedStates),
                             QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(l);
        for (const Caso& c : casos)
            EXPECT_EQ(c.valor(), QString::fromUtf8(c.esperado)) << c.nome << " " << l.name().toStdString();
    }
    // And through the file: the purchase's amounts read the same under a point as decimal separator.
    documentos();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList c100 = comCodigo(gera(), "C100");
    QLocale::setDefault(antes);
    EXPECT_EQ(c100, comCodigo(ArquivoDoMes(), "C100"));
}

TEST_F(EfdTest, TheClerkGeneratesTheMonthThroughTheWindowOverAnExistingFile)
{
    documentos();
    escreveArquivo(QStringLiteral("marco.txt"), "ANTIGO\r\n");
    naJanela([&](TFrm_Sintegra& j) {
        EXPECT_EQ(j.windowTitle(), "EFD - Escrituração Fiscal Digital");
        EXPECT_EQ(j.pos(), QPoint(105, 113));
        EXPECT_EQ(j.Data1->date(), QDate::currentDate());
        EXPECT_EQ(j.Data2->date(), QDate::currentDate());
        EXPECT_EQ(j.GroupBox1->title(), "Período");
        EXPECT_TRUE(j.Memo1->isReadOnly());
        EXPECT_EQ(log(j), (QStringList{"Será gerado um arquivo no formato TEXTO no formato <TXT>, contendo os",
                                       "lançamentos fiscais do período especificado.  Este",
                                       "arquivo deverá ser validado pelo Validador do", "EFD.", ""}));
        EXPECT_EQ(j.TFrame21->Btn_Salvar->text(), "          Gerar");
        EXPECT_EQ(j.TFrame21->Btn_Salvar->toolTip(), "Salvar o TXT");
        EXPECT_EQ(j.TFrame21->_SairGrp->text().trimmed(), "Sair");

        digitaData(j.Data1, QDate(2024, 3, 1));
        digitaData(j.Data2, QDate(2024, 3, 31));
        // Cancelled: nothing happens.
        j.TFrame21->Btn_Salvar->click();
        ASSERT_EQ(script.fileRequests().size(), 1u);
        const ui::FileRequest& pedido = script.fileRequests()[0];
        EXPECT_EQ(pedido.kind, ui::FileRequest::Save);
        EXPECT_EQ(pedido.caption, "Salvando arquivo magnético...");
        EXPECT_EQ(pedido.directory, caminhos::local(PastaExe));
        EXPECT_EQ(pedido.filter, "Arquivos de Texto (*.txt);;Todos os Arquivos (*)");
        EXPECT_EQ(pedido.defaultSuffix, "txt");
        EXPECT_FALSE(pedido.confirmOverwrite);
        EXPECT_EQ(log(j).size(), 5);
        EXPECT_TRUE(script.texts().isEmpty());
        EXPECT_EQ(bytes(QStringLiteral("marco.txt")), "ANTIGO\r\n");

        // A name typed without its extension: the existing file is replaced without a question.
        script.chooseFile(pasta.filePath(QStringLiteral("marco")));
        j.TFrame21->Btn_Salvar->click();
        // The month's two purchases kept without an access key are named, not left out in silence.
        EXPECT_EQ(script.texts(), (QStringList{kMensagemFinal, kSemChave}));
        EXPECT_EQ(script.messages().at(0).message.icon, ui::Icon::Information);
        EXPECT_EQ(script.messages().at(1).message.icon, ui::Icon::Warning);
        EXPECT_EQ(log(j), ProgressoCompleto());
        EXPECT_EQ(lidas(QStringLiteral("marco.txt")), ArquivoDoMes());
        EXPECT_EQ(pasta.entryList(QDir::Files), QStringList{"marco.txt"});

        // The window stays open and generates again from empty lists.
        script.clearMessages();
        script.chooseFile(pasta.filePath(QStringLiteral("marco.txt")));
        j.TFrame21->Btn_Salvar->click();
        EXPECT_EQ(script.texts(), (QStringList{kMensagemFinal, kSemChave}));
        EXPECT_EQ(lidas(QStringLiteral("marco.txt")), ArquivoDoMes());

        // An original unless the clerk says the file replaces one already delivered.
        EXPECT_FALSE(j.ChkSubstituto->isChecked());
        QTest::mouseClick(j.ChkSubstituto, Qt::LeftButton, {}, QPoint(4, j.ChkSubstituto->height() / 2));
        ASSERT_TRUE(j.ChkSubstituto->isChecked());
        script.chooseFile(pasta.filePath(QStringLiteral("substituto.txt")));
        j.TFrame21->Btn_Salvar->click();
        QStringList substituto = ArquivoDoMes();
        substituto[0].replace(QStringLiteral("|018|0|"), QStringLiteral("|018|1|"));
        EXPECT_EQ(lidas(QStringLiteral("substituto.txt")), substituto);
    });
}

// A new installation keeps neither the store's profile nor its accountant, without which the
// validator refuses the file: the window asks for them before it writes. Left, nothing is written
// and the register stays as it was; a field the file needs left empty or wrong is named and keeps
// the clerk there; typed, they are kept in the store's register and the file carries them.
TEST_F(EfdTest, TheWindowAsksForTheStoresProfileAndItsAccountantBeforeWritingAFileWithoutThem)
{
    documentos();
    tdb.exec("update LOJA set PERFIL = null, IND_ATIV = null, CONT_NOME = null, CONT_CPF = null, CONT_CRC = null,"
             " CONT_EMAIL = null, CONT_CODCID = null where CDLOJA = '001'");
    tdb.db().defaultTransaction().commitRetaining();
    const QString faltas = QStringLiteral("O arquivo não foi gerado: falta no cadastro da loja o perfil da loja, a atividade da loja, "
                                          "o nome do contabilista, o CPF do contabilista, o CRC do contabilista, o e-mail do "
                                          "contabilista, a cidade do contabilista.");
    try {
        gera();
        ADD_FAILURE() << "a file without the profile and the accountant was written";
    } catch (const ErroDeEntrada& e) {
        EXPECT_EQ(e.mensagem(), faltas);
    }
    tdb.db().defaultTransaction().rollback();
    const QString registro = QStringLiteral("select coalesce(PERFIL, '-') || coalesce(IND_ATIV, '-') || ' ' || coalesce(CONT_NOME, '-') ||"
                                            " ' ' || coalesce(CONT_CPF, '-') || ' ' || coalesce(CONT_CRC, '-') || ' ' ||"
                                            " coalesce(CONT_EMAIL, '-') || ' ' || coalesce(CONT_CODCID, 0) || ' ' ||"
                                            " coalesce(CONT_ENDERECO, '-') from LOJA where CDLOJA = '001'");
    const QStringList antes = gravado(registro);
    naJanela([&](TFrm_Sintegra& j) {
        digitaData(j.Data1, QDate(2024, 3, 1));
        digitaData(j.Data2, QDate(2024, 3, 31));
        // The clerk leaves the questions: nothing is written, not even asked where.
        script.onForm<TFrm_DadosEfd>([&](TFrm_DadosEfd& d) {
            EXPECT_EQ(d.windowTitle(), "Dados da EFD");
            EXPECT_EQ(d.Edt_ContEndereco->text(), "RUA DA CONCEICAO") << "what the register keeps is shown";
            QTest::mouseClick(d.TFrame21->_SairGrp, Qt::LeftButton);
        });
        QTest::mouseClick(j.TFrame21->Btn_Salvar, Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{faltas});
        EXPECT_TRUE(script.fileRequests().empty());
        EXPECT_EQ(gravado(registro), antes);

        script.clearMessages();
        script.onForm<TFrm_DadosEfd>([&](TFrm_DadosEfd& d) {
            d.activateWindow();
            const auto grava = [&](const QString& recusa, QWidget* foco) {
                script.clearMessages();
                QTest::mouseClick(d.TFrame21->Btn_Salvar, Qt::LeftButton);
                EXPECT_EQ(script.texts(), recusa.isEmpty() ? QStringList() : QStringList{recusa});
                if (foco)
                    EXPECT_EQ(QApplication::focusWidget(), foco);
            };
            grava(QStringLiteral("Informe o perfil da loja na EFD (A, B ou C)."), d.Cbx_Perfil);
            QTest::keyClick(d.Cbx_Perfil, Qt::Key_Down);
            QTest::keyClick(d.Cbx_Perfil, Qt::Key_Down);
            EXPECT_EQ(d.Cbx_Perfil->currentText(), "Perfil B");
            grava(QStringLiteral("Informe a atividade da loja."), d.Cbx_Atividade);
            QTest::keyClick(d.Cbx_Atividade, Qt::Key_Down);
            QTest::keyClick(d.Cbx_Atividade, Qt::Key_Down);
            QTest::keyClicks(d.Edt_ContNome, QStringLiteral("ELISA CONTADORA"));
            QTest::keyClicks(d.Edt_ContCpf, QStringLiteral("111.111.111-11"));
            grava(QStringLiteral("O CPF do contabilista não é válido."), d.Edt_ContCpf);
            QTest::keyClick(d.Edt_ContCpf, Qt::Key_Home);
            QTest::keyClick(d.Edt_ContCpf, Qt::Key_End, Qt::ShiftModifier);
            QTest::keyClicks(d.Edt_ContCpf, QStringLiteral("529.982.247-25"));
            QTest::keyClicks(d.Edt_ContCrc, QStringLiteral("RJ-555777/O-2"));
            grava(QStringLiteral("Informe a cidade do contabilista."), d.Cbx_ContCidade);
            QTest::keyClicks(d.Cbx_ContCidade, QStringLiteral("NIT"));
            EXPECT_EQ(d.Cbx_ContCidade->currentText(), "NITEROI");
            grava(QStringLiteral("Informe o e-mail do contabilista."), d.Edt_ContEmail);
            QTest::keyClicks(d.Edt_ContEmail, QStringLiteral("elisa@contab.com.br"));
            grava(QString(), nullptr);
            EXPECT_EQ(d.result(), QDialog::Accepted);
        });
        script.chooseFile(pasta.filePath(QStringLiteral("marco.txt")));
        QTest::mouseClick(j.TFrame21->Btn_Salvar, Qt::LeftButton);
        EXPECT_EQ(script.texts(), (QStringList{kMensagemFinal, kSemChave}));
    });
    EXPECT_EQ(gravado(registro),
              QStringList{"B1 ELISA CONTADORA 529.982.247-25 RJ-555777/O-2 elisa@contab.com.br 2 RUA DA CONCEICAO"});
    const QStringList arquivo = lidas(QStringLiteral("marco.txt"));
    EXPECT_TRUE(arquivo.value(0).endsWith(QStringLiteral("|B|1|"))) << arquivo.value(0).toStdString();
    const QString r0100 = comCodigo(arquivo, "0100").value(0);
    EXPECT_EQ(r0100.section(QLatin1Char('|'), 2, 4), "ELISA CONTADORA|52998224725|RJ-555777/O-2");
    EXPECT_EQ(r0100.section(QLatin1Char('|'), 13, 14), "elisa@contab.com.br|3303302");
    // Asked once: the next file is written at once.
    naJanela([&](TFrm_Sintegra& j) {
        script.clearMessages();
        digitaData(j.Data1, QDate(2024, 3, 1));
        digitaData(j.Data2, QDate(2024, 3, 31));
        script.chooseFile(pasta.filePath(QStringLiteral("marco.txt")));
        QTest::mouseClick(j.TFrame21->Btn_Salvar, Qt::LeftButton);
        EXPECT_EQ(script.texts(), (QStringList{kMensagemFinal, kSemChave}));
    });
}

// A file the validator would refuse is not offered: a purchase kept without any operation (its
// items and its header without a CFOP) stops the generation, the message naming the records and
// the note; the chosen file stays as it was and no settlement is kept. The operation typed, the
// file is written.
TEST_F(EfdTest, TheWindowRefusesAFileTheCheckerFindsWrongNamingTheRecordAndTheNote)
{
    documentos();
    tdb.exec("update MERCCOMPRAS set CFOP = null where NDOCUM = 'N300';"
             "update CABCOMPRAS set CFOP = null where NDOCUM = 'N300'");
    tdb.db().defaultTransaction().commitRetaining();
    escreveArquivo(QStringLiteral("marco.txt"), "ANTIGO\r\n");
    naJanela([&](TFrm_Sintegra& j) {
        digitaData(j.Data1, QDate(2024, 3, 1));
        digitaData(j.Data2, QDate(2024, 3, 31));
        script.chooseFile(pasta.filePath(QStringLiteral("marco.txt")));
        QTest::mouseClick(j.TFrame21->Btn_Salvar, Qt::LeftButton);
        ASSERT_EQ(script.texts().size(), 1) << script.texts().join('|').toStdString();
        const QString recusa = script.texts().value(0);
        EXPECT_TRUE(recusa.startsWith(QStringLiteral("O arquivo não foi gerado: o validador o recusaria.\r"))) << recusa.toStdString();
        for (const QString& achado : {QStringLiteral("C170 campo 11 (CFOP) obrigatório vazio (nota ") + kChave3 + QLatin1Char(')'),
                                      QStringLiteral("C190 campo 3 (CFOP) obrigatório vazio (nota ") + kChave3 + QLatin1Char(')')})
            EXPECT_TRUE(recusa.contains(achado)) << achado.toStdString() << "\n" << recusa.toStdString();
        EXPECT_TRUE(log(j).contains(QStringLiteral("Arquivo recusado pela verificação:")));
        EXPECT_EQ(bytes(QStringLiteral("marco.txt")), "ANTIGO\r\n");
        EXPECT_EQ(gravado("select count(*) from APURACAOICMS"), QStringList{"0"});

        tdb.exec("update CABCOMPRAS set CFOP = '5102' where NDOCUM = 'N300'");
        tdb.db().defaultTransaction().commitRetaining();
        script.clearMessages();
        script.chooseFile(pasta.filePath(QStringLiteral("marco.txt")));
        QTest::mouseClick(j.TFrame21->Btn_Salvar, Qt::LeftButton);
        EXPECT_EQ(script.texts(), (QStringList{kMensagemFinal, kSemChave}));
        EXPECT_EQ(lidas(QStringLiteral("marco.txt")), ArquivoDoMes());
    });
}

// The first month the system writes takes the earlier credit the clerk types (the last file
// delivered carried it); the month after shows the credit the first carried over and takes it,
// without letting it be typed over. A month written again after the next one tells the clerk
// that the next one's file took another balance. A negative balance is refused.
TEST_F(EfdTest, TheWindowTakesTheFirstMonthsTypedCreditAndShowsTheNextMonthsCarriedOne)
{
    documentos();
    const auto e110 = [&](const QString& arquivo) { return comCodigo(lidas(arquivo), "E110").value(0); };
    const auto gerar = [&](TFrm_Sintegra& j, const QString& arquivo) {
        script.clearMessages();
        script.chooseFile(pasta.filePath(arquivo));
        j.TFrame21->Btn_Salvar->click();
    };
    const auto digitaSaldo = [&](TFrm_Sintegra& j, const QString& valor) {
        j.Edt_SaldoAnterior->setFocus();
        j.Edt_SaldoAnterior->selectAll();
        QTest::keyClicks(j.Edt_SaldoAnterior, valor);
    };
    naJanela([&](TFrm_Sintegra& j) {
        digitaData(j.Data1, QDate(2024, 3, 1));
        digitaData(j.Data2, QDate(2024, 3, 31));
        EXPECT_FALSE(j.Edt_SaldoAnterior->isReadOnly());
        EXPECT_EQ(j.Edt_SaldoAnterior->Value(), 0.0);
        EXPECT_EQ(j.LblOrigemSaldo->text(), "Nenhum arquivo do período anterior foi gerado: informe o saldo credor a transportar do "
                                            "último arquivo entregue.");
        EXPECT_EQ(j.Dtp_Vencimento->date(), QDate(2024, 4, 10));

        digitaSaldo(j, QStringLiteral("-5"));
        gerar(j, QStringLiteral("marco.txt"));
        EXPECT_EQ(script.texts(), QStringList{"O campo \"Saldo credor anterior\" não pode ser negativo."});
        EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("marco.txt"))));

        digitaSaldo(j, QStringLiteral("10,00"));
        gerar(j, QStringLiteral("marco.txt"));
        EXPECT_EQ(script.texts(), (QStringList{kMensagemFinal, kSemChave}));
        // The month's credit (2,52) and the typed balance, carried over.
        EXPECT_EQ(e110(QStringLiteral("marco.txt")), "|E110|0,00|0,00|0,00|0,00|2,52|0,00|0,00|0,00|10,00|0,00|0,00|0,00|12,52|0,00|");

        digitaData(j.Data1, QDate(2024, 4, 1));
        digitaData(j.Data2, QDate(2024, 4, 30));
        EXPECT_TRUE(j.Edt_SaldoAnterior->isReadOnly());
        EXPECT_EQ(j.Edt_SaldoAnterior->text(), "12,52");
        EXPECT_EQ(j.LblOrigemSaldo->text(), "Saldo credor a transportar do arquivo de 01/03/2024 a 31/03/2024.");
        gerar(j, QStringLiteral("abril.txt"));
        EXPECT_EQ(script.texts(), QStringList{kMensagemFinal});
        EXPECT_EQ(e110(QStringLiteral("abril.txt")), "|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|12,52|0,00|0,00|0,00|12,52|0,00|");

    });
    // March again, the window opened anew: its typed balance is shown as it was typed, and the
    // clerk changes it.
    naJanela([&](TFrm_Sintegra& j) {
        digitaData(j.Data1, QDate(2024, 3, 1));
        digitaData(j.Data2, QDate(2024, 3, 31));
        EXPECT_FALSE(j.Edt_SaldoAnterior->isReadOnly());
        EXPECT_EQ(j.Edt_SaldoAnterior->text(), "10,00");
        digitaSaldo(j, QStringLiteral("20"));
        gerar(j, QStringLiteral("marco.txt"));
        EXPECT_EQ(script.texts(), (QStringList{kMensagemFinal, kSemChave,
                                               "O arquivo de 01/04/2024 a 30/04/2024 já foi gerado com o saldo credor anterior de "
                                               "R$ 12,52, e este período transporta agora R$ 22,52. Gere aquele arquivo de novo."}));
    });
    // What the window wrote is kept: committed, as the next workstation reads it.
    tdb.db().defaultTransaction().rollback();
    EXPECT_EQ(gravado("select DTINICIAL || '|' || SLDCREDORANT || '|' || SLDCREDORTRANSP || '|' || DTVENCIMENTO from APURACAOICMS "
                      "order by DTINICIAL"),
              (QStringList{"2024-03-01|20.00|22.52|2024-04-10", "2024-04-01|12.52|12.52|2024-05-10"}));
}

TEST_F(EfdTest, AGenerationThatStopsLeavesTheChosenFileAsItWasAndNoTemporaryFile)
{
    documentos();
    escreveArquivo(QStringLiteral("marco.txt"), "ANTIGO\r\n");
    // The Z reductions are read in the middle of the file.
    tdb.exec("drop table ECF_REDUCAOZ");
    EXPECT_ANY_THROW(gera(QStringLiteral("001"), QStringLiteral("marco.txt")));
    EXPECT_TRUE(progresso.contains("Fim registro C400"));
    EXPECT_EQ(bytes(QStringLiteral("marco.txt")), "ANTIGO\r\n");
    EXPECT_EQ(pasta.entryList(QDir::Files), QStringList{"marco.txt"});

    naJanela([&](TFrm_Sintegra& j) {
        digitaData(j.Data1, QDate(2024, 3, 1));
        digitaData(j.Data2, QDate(2024, 3, 31));
        script.chooseFile(pasta.filePath(QStringLiteral("marco.txt")));
        j.TFrame21->Btn_Salvar->click();
        EXPECT_EQ(script.messages().size(), 1u) << "the error, without the closing message";
        EXPECT_FALSE(script.texts().contains(kMensagemFinal));
        EXPECT_EQ(log(j).last(), "Registro C405 Redução Z");
    });
    EXPECT_EQ(bytes(QStringLiteral("marco.txt")), "ANTIGO\r\n");
    EXPECT_EQ(pasta.entryList(QDir::Files), QStringList{"marco.txt"});
}

// A card sale whose means names no administrator cannot be declared: the file is refused before a
// line is written, naming every such means, and the clerk's file stays as it was.
TEST_F(EfdTest, ACardMeansWithoutItsAdministratorStopsTheFileNamingIt)
{
    documentos();
    tdb.exec("update MEIOPGTO set CDADMCARTAO = null where CDMPG = 'CD';"
             "update MEIOPGTO set CDADMCARTAO = 99 where CDMPG = 'CC'");   // a supplier since removed
    escreveArquivo(QStringLiteral("marco.txt"), "ANTIGO\r\n");
    naJanela([&](TFrm_Sintegra& j) {
        digitaData(j.Data1, QDate(2024, 3, 1));
        digitaData(j.Data2, QDate(2024, 3, 31));
        script.chooseFile(pasta.filePath(QStringLiteral("marco.txt")));
        j.TFrame21->Btn_Salvar->click();
        EXPECT_EQ(script.texts(), QStringList{"Os meios de pagamento de cartão CC - CARTAO CREDITO, CD - CARTAO DEBITO não têm a "
                                              "administradora do cartão cadastrada. Informe-a no cadastro de meios de "
                                              "pagamento e gere o arquivo de novo."});
    });
    EXPECT_EQ(bytes(QStringLiteral("marco.txt")), "ANTIGO\r\n");
    EXPECT_EQ(pasta.entryList(QDir::Files), QStringList{"marco.txt"});
    // Another store's month sells by card too, under the same means: refused alike.
    EXPECT_ANY_THROW(gera(QStringLiteral("002"), QStringLiteral("filial.txt")));
}

// A firm and a supplier registered with alphanumeric CNPJs (the firm's punctuated in lower case):
// 0000 and 0150 keep the letters in upper case, and the supplier's access key keeps them in the
// places of the issuer's CNPJ; the checker reads the file.
TEST_F(EfdTest, AlphanumericCnpjsKeepTheirLettersInTheFirmTheParticipantAndTheAccessKey)
{
    const VerificadorEfd verificador(QStringLiteral(TOLVAR_SOURCE_DIR "/fiscal/efd/dados/efd-icms-ipi.json"));
    documentos();
    tdb.exec("update LOJA set CGC = 'ab.1cd.2ef/0001-70' where CDLOJA = '001';"
             "update FORNEC set CGC = '12ABC34501DE35' where CDFRN = 20;"
             "update CABCOMPRAS set CHV_NFE = '33240312abc34501de35550010000001001234567890' where NDOCUM = 'N100' and CDFRN = 20");
    const QStringList arquivo = gera();
    EXPECT_EQ(arquivo.value(0).section(QLatin1Char('|'), 7, 7), "AB1CD2EF000170");
    EXPECT_EQ(comCodigo(arquivo, "0150").filter("|F20|").value(0).section(QLatin1Char('|'), 5, 5), "12ABC34501DE35");
    EXPECT_EQ(comCodigo(arquivo, "C100").value(0).section(QLatin1Char('|'), 9, 9), "33240312ABC34501DE35550010000001001234567890");
    EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
    // Letters elsewhere in a key are no part of it, and the checker finds them.
    const QStringList erros = verificador.Verifica(QStringList(arquivo).replaceInStrings(
        "|33240312ABC34501DE35550010000001001234567890|", "|33240312ABC34501DE35550010000001001234567A90|"));
    EXPECT_TRUE(erros.join('\n').contains("C100 campo 9 (CHV_NFE)")) << erros.join('\n').toStdString();
}

// The checker finds a settlement that does not add up or lacks its obligation, an analytic record
// of the other direction, and a participant or an item that no record names.
TEST_F(EfdTest, TheCheckerFindsASettlementThatDoesNotAddUpAndWhatBlockZeroDeclaresInVain)
{
    const VerificadorEfd verificador(QStringLiteral(TOLVAR_SOURCE_DIR "/fiscal/efd/dados/efd-icms-ipi.json"));
    documentos();
    const QStringList arquivo = gera();
    ASSERT_EQ(verificador.Verifica(arquivo), QStringList());
    const auto erros = [&](const QString& de, const QString& para) {
        EXPECT_TRUE(arquivo.join(QLatin1Char('\n')).contains(de)) << de.toStdString();
        QStringList mudado = arquivo;
        mudado.replaceInStrings(de, para);
        return verificador.Verifica(mudado).join(QLatin1Char('\n'));
    };
    const QString e110 = QStringLiteral("|E110|0,00|0,00|0,00|0,00|2,52|0,00|0,00|0,00|0,00|0,00|0,00|0,00|2,52|0,00|");
    const struct {
        const char* nome;
        QString de, para;
        const char* achado;
    } casos[] = {
        {"credit carried", e110, "|E110|0,00|0,00|0,00|0,00|2,52|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
         "E110 VL_SLD_CREDOR_TRANSPORTAR 0,00, a apuração dá 252"},
        {"ICMS due without E116", e110,
         "|E110|8,52|0,00|0,00|0,00|2,52|0,00|0,00|0,00|0,00|6,00|0,00|6,00|0,00|0,00|", "os E116 somam 0, o E110 tem a recolher 6,00"},
        {"exit CFOP under an entry", "|C190|090|1102|12,00|610,71|", "|C190|090|5102|12,00|610,71|",
         "C190 de CFOP 5102 sob um C100 de IND_OPER 0"},
        {"item of no record", "|C170|1|X404||1,50000|", "|C170|1|P2||1,50000|", "0200 declara X404, que nenhum registro do arquivo cita"},
        {"participant of no record", "|1600|F31|", "|1600|F30|", "0150 declara F31, que nenhum registro do arquivo cita"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString achados = erros(c.de, c.para);
        EXPECT_TRUE(achados.contains(QString::fromUtf8(c.achado))) << achados.toStdString();
    }
}

// The file of one month, in the layouts of four years, read by a checker of the public record
// layout: the version of the period, the blocks and their opening and closing records, the
// hierarchy, the field counts of the declared version, block 9 and the references of the file.
// The month holds sales, card sales, purchases issued in it and entered in the next month, and
// the fiscal printer's reductions.
TEST_F(EfdTest, EachPeriodsFilePassesTheStructuralChecksOfItsLayout)
{
    const VerificadorEfd verificador(QStringLiteral(TOLVAR_SOURCE_DIR "/fiscal/efd/dados/efd-icms-ipi.json"));
    const struct {
        int ano;
        const char* versao;
    } periodos[] = {{2013, "007"}, {2023, "017"}, {2024, "018"}, {2026, "020"}};
    for (const auto& p : periodos) {
        SCOPED_TRACE(p.ano);
        tdb.exec("delete from CABVENDAS; delete from MERCVENDAS; delete from PARCVENDAS; delete from CABCOMPRAS;"
                 "delete from MERCCOMPRAS; delete from IMPRESSORASPAF; delete from ECF_REDUCAOZ; delete from CLIENTES;"
                 "delete from FORNEC; delete from MERCAD; delete from IMPOSTOMERC; delete from MEIOPGTO");
        documentos(p.ano);
        // Issued on the 30th, entered on the 2nd of the next month: the note, its items and its
        // supplier are in the file of the month of its entry (they were in that of its issue).
        tdb.exec(QStringLiteral("insert into CABCOMPRAS (CDLOJA, CDFRN, NDOCUM, SERIE, CHV_NFE, DTEMISSAO, DTENTR, TOTALNOTA) values"
                                " ('001', 22, 'N700', '1', '33240355666777000188550010000007001222222222', '%1-03-30', '%1-04-02', 10);"
                                "insert into MERCCOMPRAS (CDLOJA, CDFRN, NDOCUM, ITEM, CDMRC, QUANTFAT, PRUNIT, CFOP) values"
                                " ('001', 22, 'N700', 1, 'P9', 1, 10, '1.102')")
                     .arg(p.ano));
        efd::CarregaTxt gerador(tdb.db(), QStringLiteral("001"), QDate(p.ano, 3, 1), QDate(p.ano, 3, 31));
        gerador.Gera(pasta.filePath(QStringLiteral("efd.txt")));
        const QStringList arquivo = lidas();
        EXPECT_EQ(gerador.Versao(), QLatin1String(p.versao));
        EXPECT_EQ(arquivo.value(0).section(QLatin1Char('|'), 2, 3), QStringLiteral("%1|0").arg(QLatin1String(p.versao)));
        EXPECT_EQ(verificador.Verifica(arquivo), QStringList());
        EXPECT_TRUE(comCodigo(arquivo, "0200").filter(QStringLiteral("|P9|")).isEmpty());
        EXPECT_TRUE(comCodigo(arquivo, "C100").filter(QStringLiteral("|700|")).isEmpty());
        EXPECT_EQ(comCodigo(arquivo, "C405").size(), 2);
        efd::CarregaTxt abril(tdb.db(), QStringLiteral("001"), QDate(p.ano, 4, 1), QDate(p.ano, 4, 30));
        abril.Gera(pasta.filePath(QStringLiteral("abril.txt")));
        const QStringList doMesSeguinte = lidas(QStringLiteral("abril.txt"));
        EXPECT_EQ(verificador.Verifica(doMesSeguinte), QStringList());
        const QStringList c100 = comCodigo(doMesSeguinte, "C100");
        ASSERT_EQ(c100.size(), 1);
        EXPECT_EQ(c100[0].section(QLatin1Char('|'), 8, 11), QStringLiteral("700|33240355666777000188550010000007001222222222|30%1|02%2")
                                                                .arg(QStringLiteral("03%1").arg(p.ano), QStringLiteral("04%1").arg(p.ano)));
        EXPECT_EQ(comCodigo(doMesSeguinte, "0200").filter(QStringLiteral("|P9|")).size(), 1);
        EXPECT_EQ(comCodigo(doMesSeguinte, "0150").filter(QStringLiteral("|F22|")).size(), 1);
    }
    // The checker itself finds what the file once held.
    const QStringList antigo = {"|0000|007|1|01032013|31032013|X|12345678000195||RJ|1|3304557||||1|", "|0001|0|",
                                "|0100|CARLA|123.456.789-09|CRC12345||||||||||3304557|",
                                "|0200|P1|A||P1|UN|00|||||", "|0990|4|", "|C001|1|", "|C100|0|1|F20|55|00|1|1|K|02032013|"
                                "02032013|1,00|0|0,00|0,00|1,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|",
                                "|C170|1|P1|A|1,00000|UN|1,00|0,00|1|60|5102|" + FimC170(),
                                "|C990|3|", "|1001|1|", "|1990|2|", "|9001|0|", "|9900|0000|1|", "|9990|3|", "|9999|11|"};
    const QStringList erros = verificador.Verifica(antigo);
    for (const char* achado : {"0200 com 11 campos", "C001 com indicador 1 num bloco com dados", "falta o bloco D",
                               "cita F20, que não está em 0150", "9900 declara", "9999 conta 11",
                               "0100 campo 3 (CPF) \"123.456.789-09\"", "C100 campo 9 (CHV_NFE) \"K\"",
                               "C170 campo 10 (CST_ICMS) \"60\"", "0100 campo 13 (EMAIL) obrigatório vazio",
                               "C100 de uma nota regular sem C190"})
        EXPECT_TRUE(erros.join(QLatin1Char('\n')).contains(QString::fromUtf8(achado))) << achado << "\n"
                                                                                        << erros.join('\n').toStdString();
}

} // namespace
