// Every document's header survives its editor: a stored document with a value in every header
// column, opened from its list as a clerk opens it (the row reached with the keys, Alterar) and saved
// unchanged, reads back column by column as it was stored. A column a save deliberately changes is
// named in its document's row with the value it takes. Each document joins with one row of the table.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameBase.h"
#include "fiscal/JanelasNotasFiscais.h"
#include "fiscal/ListaNotasFiscais.h"
#include "fiscal/Unt_CabNotas.h"
#include "returns/Unt_CabDevVendas.h"
#include "returns/Unt_ConsultaDevCompras.h"
#include "returns/Unt_DetalhesCabDevCompras.h"
#include "returns/Unt_consultadevVendas.h"
#include "returns/Unt_consultadevVendasv.h"

#include <QComboBox>
#include <QMap>

namespace {

class IdaEVoltaDocumentosTest;

struct DocumentoIdaEVolta {
    const char* documento;
    // The stored document (its header with a value in every column, and what it needs).
    const char* dados;
    // The header row's columns, as `select *` of its table gives them.
    const char* cabecalho;
    // From the document's list, as the clerk does: the row, Alterar, the editor's Salvar.
    std::function<void(IdaEVoltaDocumentosTest&)> abreESalva;
    // A column the save deliberately changes, with the value it then holds ("*": a moment the save
    // stamps, any value but null).
    QMap<QString, QString> mudam = {};
};

class IdaEVoltaDocumentosTest : public AmbienteCadastros {
public:
    IdaEVoltaDocumentosTest()
    {
        RegistraJanelasNotasFiscais();
        RegistraJanelasDevolucaoVendas();
        RegistraJanelasDevolucaoVendasV();
        RegistraJanelasDevolucaoCompras();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  CENTRO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA, ESTADO) values ('001', 'CENTRO', 'SP');"
                 "insert into PARAMETROS (CDLOJA, NUMERONOTAFISCAL, TIPONOTA, TIPONOTACFOP, MODELO, GERARFINANCEIRO)"
                 " values ('001', 41, '2', 'S', '1', 'N');"
                 "insert into ICMS (ESTADO_ORG, ESTADO_DEST, ICMS_VENDA_PJ, ICMS_VENDA_PF, SUBSTITUICAO) values ('SP', 'SP', 12, 17, 18);"
                 "insert into CLIENTES (CDCLIE, NOME, STATUS, TIPO, ESTRES) values (3, 'MARIA COMERCIO LTDA', 'A', 'J', 'SP');"
                 "insert into CIDADE (CODCID, CIDADE) values (1, 'CAMPINAS');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, ENDERECO, CDCID, CDUF, INSCEST)"
                 " values (8, 'TRANSPORTES RAPIDO LTDA', 'RAPIDO', 'T', 'RUA B 20', 1, 'SP', '1234');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'FORJA INDUSTRIA LTDA', 'FORJA', 'F');"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5102', 'VENDA MERCADORIA', 4);"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5949', 'OUTRA SAIDA', 4);"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BO', 'BOLETO');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, PRVENDA1, PESOB, PESOLIQ) values ('P1', 'PARAFUSO', 'A', 100, 0.5, 0.4)");
        principal->AbreParametros();
        script.clearMessages();
    }
    ~IdaEVoltaDocumentosTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The list of the menu entry, its first row altered in `Editor`, whose `salva` saves it.
    template <class Lista, class Editor>
    void alteraNaLista(const QString& entrada, std::function<void(Editor&)> salva)
    {
        naLista<Lista>(entrada, [&](Lista& l) {
            ASSERT_FALSE(l.Qr_Lista->isEmpty()) << entrada.toStdString();
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
            script.onForm<Editor>([&](Editor& e) { salva(e); });
            l.TFrameBase1->TbAlterar->click();
            EXPECT_EQ(script.pendingForms(), 0);
            l.TFrameBase1->TbFechar->click();
        });
    }
    static void salvaNota(TFrm_CabNotas& f) { f.TFrameBotoesDeBaixo1->Btn_Salvar->click(); }

    // ------------------------------------------------------------ returns
    // The list of the menu entry, its first (or last) row reached with the keys and opened with
    // Enter, the editor's Salvar answered: a return's save asks its one question and tells nothing else.
    template <class Lista, class Editor>
    void abreComEnterESalva(const QString& entrada, Qt::Key linha = Qt::Key_Home)
    {
        naLista<Lista>(entrada, [&](Lista& l) {
            ASSERT_FALSE(l.Qr_Lista->isEmpty()) << entrada.toStdString();
            l.Dbg_Grid->setFocus();
            QTest::keyClick(l.Dbg_Grid, linha, Qt::ControlModifier);
            script.onForm<Editor>([&](Editor& e) {
                script.answer(ui::Button::Yes);
                e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Confirma a gravação ?")});
                script.clearMessages();
                EXPECT_FALSE(e.isVisible()) << "the save closes the editor";
            });
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
            EXPECT_EQ(script.pendingForms(), 0);
            l.TFrameBase1->TbFechar->click();
        });
    }

    // The header row, one "COLUMN=value" a column.
    QStringList linha(const QString& sql)
    {
        auto outra = tdb.connectAgain();
        Query q(*outra);
        q.setSql(sql);
        q.open();
        QStringList r;
        if (!q.eof())
            for (int i = 0; i < q.fieldCount(); ++i)
                r << q.field(i).name() + QLatin1Char('=') + (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
        q.close();
        return r;
    }
};

const DocumentoIdaEVolta kDocumentos[] = {
    {"nota fiscal de venda",
     // A legal person taxed at 12 % with an 18 % substitution: the tax the editor computes again on
     // opening is the one stored (base 1000,00, ICMS 120,00, ST base 1250,00, ST 105,00, total 1132,60);
     // a first line of 60 characters, as the messages copy one.
     "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO) values (900, '001', 3, 'V');"
     "insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, BASEICMS, BASESUBST, CDCLIE, CDFRN, CD_TRANSPORTADOR, CFOP, CONTAFRETE,"
     " DTEMISSAO, DTSAIDA, ESPECIE, E_S, HRSAIDA, MARCA, MODELO, NUMERO, OBS1, OBS2, OBS3, OBS4, OUTRASDESP, PESOBRUTO,"
     " PESOLIQUIDO, PLACAVEIC, QTDE, SERIE, STATUS, TIPONOTA, TOTIPI, TOTPRODUTOS, UFVEIC, VALFRETE, VALORICMS, VALORSUBST,"
     " VALSEGURO, VALTOTNOTA) values ('001', 900, 123, 1000, 1250, 3, 9, '8', '5102', 'D', '2026-11-03', '2026-11-04',"
     " 'CAIXA', 'S', '14:35:00', 'ACME', '1', '77-A', 'PRIMEIRA LINHA COPIADA DAS MENSAGENS COM SESSENTA CARACTERES', 'SEGUNDA', 'TERCEIRA', 'QUARTA', 4.75, 5.5, 4, 'ABC1D23', 3,"
     " '2', 'P', '2', 7.10, 1000, 'SP', 12.5, 120, 105, 3.25, 1132.60);"
     "insert into MERCNOTAFISCAL (CDLOJA, NBOLETO, NF, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO) values ('001', 900, 123, 1, 'P1', 10, 100, 0);"
     "insert into PARCNOTAFISCAL (CDLOJA, NBOLETO, NF, NPARCELA, CDMPG, DTVENC, VALOR) values ('001', 900, 123, 1, 'BO', '2026-12-03', 1132.60)",
     "select * from CABNOTAFISCAL where CDLOJA = '001' and NF = 123",
     [](IdaEVoltaDocumentosTest& t) {
         t.alteraNaLista<TFrm_NotasFiscais, TFrm_CabNotas>(QStringLiteral("EmissaoNotaFiscal"), &IdaEVoltaDocumentosTest::salvaNota);
     }},
    {"outra nota fiscal de saída",
     // The same tax computed on opening: base 100,00, ICMS 12,00, ST base 125,00, ST 10,50, total 124,93.
     "insert into CABNOTAFISCALOUT (CDLOJA, NBOLETO, NF, BASEICMS, BASESUBST, CDCLIE, CDFRN, CD_TRANSPORTADOR, CFOP, CONTAFRETE,"
     " DTEMISSAO, DTSAIDA, ESPECIE, E_S, HRSAIDA, MARCA, MODELO, NUMERO, OBS1, OBS2, OBS3, OBS4, OUTRASDESP, PESOBRUTO,"
     " PESOLIQUIDO, PLACAVEIC, QTDE, SERIE, STATUS, TIPONOTA, TOTIPI, TOTPRODUTOS, UFVEIC, VALFRETE, VALORICMS, VALORSUBST,"
     " VALSEGURO, VALTOTNOTA) values ('001', 0, 55, 100, 125, 3, 9, '8', '5949', 'E', '2026-10-01', '2026-10-02',"
     " 'FARDO', 'S', '08:05:00', 'ZETA', '1', 'N-9', 'UM', 'DOIS', 'TRES', 'QUATRO', 1.11, 2.22, 1.5, 'XYZ9A87', 7,"
     " '1', 'P', '1', 3.33, 100, 'RJ', 4.44, 12, 10.5, 5.55, 124.93);"
     "insert into MERCNOTAFISCALOUT (CDLOJA, NBOLETO, NF, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO) values ('001', 0, 55, 1, 'P1', 4, 25, 0);"
     "insert into PARCNOTAFISCALOUT (CDLOJA, NBOLETO, NF, NPARCELA, CDMPG, DTVENC, VALOR) values ('001', 0, 55, 1, 'BO', '2026-11-01', 124.93)",
     "select * from CABNOTAFISCALOUT where CDLOJA = '001' and NF = 55",
     [](IdaEVoltaDocumentosTest& t) {
         t.alteraNaLista<TFrm_NotasFiscaisOut, TFrm_CabNotas>(QStringLiteral("OutrasNotasFiscais"), &IdaEVoltaDocumentosTest::salvaNota);
     }},
    // ------------------------------------------------------------ returns
    {"devolução de venda de uma nota",
     // Two of the five boxes of sale 910 returned, their 25,00 taken off its receivable.
     "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('1202', 'DEVOLUCAO DE VENDA', 4);"
     "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO, NFE) values (910, '001', 3, 'V', 4321);"
     "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS)"
     " values ('001', 910, 1, 'V', 'P1', 'CX', 5, 12.5, '5102', 18);"
     "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, CDCOM, CDTRANSPORTADOR, CANCELADO, CFOP, CHV_NFE, CONTAFRETE,"
     " DATAALT, DATACAD, DTAUT_NFE, DTDEVOL, ICMS, NF, NF1, NFE, PROT_NFE, OBS, TIPO, TIPOCRED, TOTBOLETO, USUARIOALT,"
     " USUARIOCAD) values ('001', 70, 3, 'C1', '8', 'N', '1202', '35261112345678000199550010000007011000007010', '1',"
     " '2026-11-05 10:00:00', '2026-11-04 09:00:00', '2026-11-05 11:00:00', '2026-11-04', 0, '910', '4455', 701,"
     " '135260000000701', 'CAIXA AMASSADA', '1', 'D', 25, 'BIA', 'CIDA');"
     "insert into DEVMERCVENDAS (NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA, ICMS, CFOP)"
     " values (70, 1, 'P1', 'CX', 2, 12.5, '001', 18, '1202');"
     "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO)"
     " values (91, 3, '001', 910, 1, 100, 25, '2026-12-04', 'BO', 'A');"
     "insert into DEVTITULOSVENDAS (SEQCONTASRECEBER, NBOLETO, CDLOJA, NPARCELA, OBS, VALORADESCONTAR, CDMPG, DTVENC)"
     " values (91, 70, '001', 1, 'DEVOLUCAO', 25, 'BO', '2026-12-04')",
     "select * from CABDEVVENDAS where CDLOJA = '001' and NBOLETO = 70",
     [](IdaEVoltaDocumentosTest& t) {
         t.abreComEnterESalva<TFrm_ConsultaDevVendas, TFrm_CabDevVendas>(QStringLiteral("DevolucaoVendasUmaNota"));
     },
     {{"DATAALT", "*"}, {"USUARIOALT", "ANA"}}},
    {"devolução de venda de várias notas, salva no editor de uma nota",
     // Its own note 8801, one box of sale 910 at 7,5 %: the one-note editor keeps no header rate,
     // so that its save writes 0.
     "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, CDCOM, CDTRANSPORTADOR, CANCELADO, CFOP, CHV_NFE, CONTAFRETE,"
     " DATAALT, DATACAD, DTAUT_NFE, DTDEVOL, ICMS, NF, NF1, NFE, PROT_NFE, OBS, TIPO, TIPOCRED, TOTBOLETO, USUARIOALT,"
     " USUARIOCAD) values ('001', 71, 3, 'C2', '8', 'S', '1202', '35261112345678000199550010000007021000007020', '0',"
     " '2026-11-07 10:30:00', '2026-11-06 08:15:00', '2026-11-07 12:00:00', '2026-11-06', 7.5, '8801', '5566', 702,"
     " '135260000000702', 'SEM AVARIA', '0', 'D', 12.5, 'BIA', 'CIDA');"
     "insert into DEVMERCVENDAS (NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA, ICMS, CFOP, NBOLETOVENDA)"
     " values (71, 0, 'P1', 'CX', 1, 12.5, '001', 7.5, '1202', 910);"
     "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO)"
     " values (92, 3, '001', 910, 2, 100, 12.5, '2027-01-04', 'BO', 'A');"
     "insert into DEVTITULOSVENDAS (SEQCONTASRECEBER, NBOLETO, CDLOJA, NPARCELA, OBS, VALORADESCONTAR, CDMPG, DTVENC)"
     " values (92, 71, '001', 2, 'DEVOLUCAO', 12.5, 'BO', '2027-01-04')",
     "select * from CABDEVVENDAS where CDLOJA = '001' and NBOLETO = 71",
     [](IdaEVoltaDocumentosTest& t) {
         t.abreComEnterESalva<TFrm_ConsultaDevVendasV, TFrm_CabDevVendas>(QStringLiteral("DevolucaoVendasVariasNotas"), Qt::Key_End);
     },
     {{"DATAALT", "*"}, {"USUARIOALT", "ANA"}, {"ICMS", "0.00"}}},
    {"devolução de compra",
     // Three of the four units of purchase 905 of supplier 9 at 20,00 with 1,50 of IPI each, 64,50
     // taken off its payable.
     "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5202', 'DEVOLUCAO DE COMPRA', 4);"
     "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (9, '905', '001', '2026-10-01');"
     "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, IPI)"
     " values (9, '905', 1, '001', 'P1', 'AZUL', 4, 20, 6);"
     "insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDFRN, NTITULO, PARCELA, VLTIT, DESCONTO, DTVENC, CDMPG, SITUACAO)"
     " values (601, '001', 9, '905', 1, 86, 64.5, '2026-11-01', 'BO', 'A');"
     "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, CANCELADO, CFOP, CHV_NFE, DATAALT, DATACAD, DTAUT_NFE, DTDEVOL,"
     " ICMS, MOTIVO1, MOTIVO2, NF, NF1, NFE, PROT_NFE, TIPOCRED, TOTBOLETO, USUARIOALT, USUARIOCAD)"
     " values ('001', 80, 9, 'N', '5202', '35261112345678000199550010000008011000008010', '2026-10-11 16:00:00',"
     " '2026-10-10 15:00:00', '2026-10-11 17:00:00', '2026-10-10', 17.5, 'AVARIA', 'NO TRANSPORTE', '905', '3344', 801,"
     " '135260000000801', 'D', 64.5, 'BIA', 'CIDA');"
     "insert into DEVMERC (NBOLETO, CDMRC, COR, CDLOJA, QUANTIDADE, PRUNIT, IPI) values (80, 'P1', 'AZUL', '001', 3, 20, 1.5);"
     "insert into DEVTITULOS (NBOLETO, SEQCONTASPAGAR, CDLOJA, CDMPG, DTVENC, NPARCELA, OBS, VALORADESCONTAR)"
     " values (80, 601, '001', 'BO', '2026-11-01', 1, 'DEVOLUCAO', 64.5)",
     "select * from CABDEVCOMPRAS where CDLOJA = '001' and NBOLETO = 80",
     [](IdaEVoltaDocumentosTest& t) {
         t.abreComEnterESalva<TFrm_ConsultaDevCompras, TFrm_DetalhesCabDevCompras>(QStringLiteral("DevolucaoComprasCadastro"));
     },
     {{"DATAALT", "*"}, {"USUARIOALT", "ANA"}}},
};

TEST_F(IdaEVoltaDocumentosTest, AStoredHeaderOpenedAndSavedUnchangedKeepsEveryColumn)
{
    for (const DocumentoIdaEVolta& d : kDocumentos) {
        SCOPED_TRACE(d.documento);
        tdb.exec(QString::fromUtf8(d.dados));
        const QStringList guardado = linha(QString::fromLatin1(d.cabecalho));
        ASSERT_FALSE(guardado.isEmpty());
        for (const QString& c : guardado)
            EXPECT_FALSE(c.endsWith(QLatin1String("=<null>"))) << "the fixture leaves a column empty: " << c.toStdString();
        QStringList esperado;
        for (const QString& c : guardado) {
            const QString coluna = c.section(QLatin1Char('='), 0, 0);
            esperado << (d.mudam.contains(coluna) ? coluna + QLatin1Char('=') + d.mudam.value(coluna) : c);
        }
        d.abreESalva(*this);
        EXPECT_EQ(script.texts(), QStringList()) << "the save told nothing";
        script.clearMessages();
        QStringList lido = linha(QString::fromLatin1(d.cabecalho));
        for (QString& c : lido) {
            const QString coluna = c.section(QLatin1Char('='), 0, 0);
            if (d.mudam.value(coluna) == QLatin1String("*") && !c.endsWith(QLatin1String("=<null>")))
                c = coluna + QStringLiteral("=*");
        }
        EXPECT_EQ(lido, esperado);
    }
}

} // namespace
