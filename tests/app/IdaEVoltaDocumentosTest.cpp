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
// The other movement and the agency sale.
#include "sales/Unt_CabCortesia.h"
#include "sales/Unt_ConsCabCortesias.h"
#include "sales/Unt_ConsultaCabVendasT.h"
#include "sales/Unt_DetalhesCabVendasT.h"
#include "core/CurencyEdit.h"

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
    // A column the save deliberately changes, with the value it then holds.
    QMap<QString, QString> mudam = {};
};

class IdaEVoltaDocumentosTest : public AmbienteCadastros {
public:
    IdaEVoltaDocumentosTest()
    {
        RegistraJanelasNotasFiscais();
        RegistraJanelasOutrasMovimentacoes();
        RegistraVendasTerceiros();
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
    // The agency sale shows its save once something is typed: the commission typed again as it was.
    void salvaVendaT(TFrm_DetalhesCabVendasT& f)
    {
        const QString perc = f.Edt_Perc->text();
        f.Edt_Perc->setFocus();
        f.Edt_Perc->selectAll();
        QTest::keyClick(f.Edt_Perc, Qt::Key_Backspace);
        QTest::keyClicks(f.Edt_Perc, perc);
        QTest::keyClick(f.Edt_Perc, Qt::Key_Tab);
        script.clearMessages();
        script.answer(ui::Button::Yes);
        f.Salvar->click();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Confirma a gravação ?")});
        EXPECT_FALSE(f.isVisible()) << "saved and closed";
        script.clearMessages();
    }
    // The other movement's save asks only whether to print its mirror: not now.
    void salvaCortesia(TFrm_CabCortesia& f)
    {
        script.answer(ui::Button::No);
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Deseja imprimir agora ?")});
        EXPECT_FALSE(f.isVisible()) << "saved and closed";
        script.clearMessages();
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
    // ---- the other movement and the agency sale
    {"outra movimentação",
     // Every column of its header; the client's ICMS % (none registered: 0,00) replaces the stored one
     // whenever the codes are checked, as on opening. The total is the item's 4 x 25,00 with its
     // 1,50 of IPI returned, the subtotal that less the freight and the header's IPI returned.
     "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('55', 'BRINDE', 'S');"
     "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('11', '001', 'ROBERTO', 'A');"
     "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, TIPO, DTVND, CDCLIE, NF, NFE, APAGACORT, TIPONFE, CLIFOR, TOTBOLETO,"
     " SUBTOTAL, CFOP, ICMS, CDLOJA3, FIMEMISSAO, CDMOVIM, CDTRANSPORTADOR, CDFRN, CDCOM, CONTAFRETE, QTDE, ESPECIE,"
     " EMBALAGEMMARCA, EMBALAGEMNUMERACAO, PBRUTO, PLIQUIDO, CHAVENFEREFERENCIA1, CHAVENFEREFERENCIA2, CHAVENFEREFERENCIA3,"
     " CHAVENFEREFERENCIA4, DTSAIDA, HORASAIDA, FRETE, OUTRASDESP, OBS, USUARIOCAD, DATACAD) values ('001', 700, 'C', 'O',"
     " '2026-11-03', 3, 321, 77, '1', '0', 'F', 101.50, 92.50, '5949', 7.5, '001', '3', '55', '8', 9, '11', '1', 3, 'CAIXA',"
     " 'ACME', '1-3', 5.125, 4.5, '35261111222333000144550010000001231000001234', '35261111222333000144550010000001241000001235',"
     " '35261111222333000144550010000001251000001236', '35261111222333000144550010000001261000001237', '2026-11-04', '1435',"
     " 6.25, 2.75, 'FRAGIL', 'ANA', '2026-11-03 09:10:00');"
     "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, TIPOOPER, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, FRETE, CFOP, ICMS,"
     " IPIPERC, IPIVALOR, DESCONTO) values ('001', 700, 'C', 'C', 1, 'P1', 'UN', 4, 25, 0.5, '5949', 12, 5, 1.5, 0)",
     "select CDLOJA, NBOLETO, TBOLETO, TIPO, DTVND, CDCLIE, NF, NFE, APAGACORT, TIPONFE, CLIFOR, TOTBOLETO, SUBTOTAL, CFOP,"
     " ICMS, CDLOJA3, FIMEMISSAO, CDMOVIM, CDTRANSPORTADOR, CDFRN, CDCOM, CONTAFRETE, QTDE, ESPECIE, EMBALAGEMMARCA,"
     " EMBALAGEMNUMERACAO, PBRUTO, PLIQUIDO, CHAVENFEREFERENCIA1, CHAVENFEREFERENCIA2, CHAVENFEREFERENCIA3,"
     " CHAVENFEREFERENCIA4, DTSAIDA, HORASAIDA, FRETE, OUTRASDESP, OBS, USUARIOCAD, DATACAD from CABVENDAS"
     " where CDLOJA = '001' and NBOLETO = 700 and TBOLETO = 'C'",
     [](IdaEVoltaDocumentosTest& t) {
         t.alteraNaLista<TFrm_ConsCabCortesias, TFrm_CabCortesia>(QStringLiteral("OutrasMovimentacoes"),
                                                                  [&t](TFrm_CabCortesia& f) { t.salvaCortesia(f); });
     },
     {{QStringLiteral("ICMS"), QStringLiteral("0.00")}}},
    {"venda de terceiros",
     // Every column of its header, the ones the agency sale never writes too (they stay); the
     // products total is the note total and its discount, as the editor shows it.
     "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (4, 'FABRICA REPRESENTADA SA', 'FABRICA', 'A');"
     "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS, PERCCOMIS) values ('R1', '001', 'ROBERTO', 'A', 10);"
     "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (7, 'CAIXA', 'Caixa', '001');"
     "insert into CABVENDAST (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCLIE1, CDCOM, CDFRN, CDFRN1, NF, PRAZO1, PRAZO2,"
     " PRAZO3, PRAZO4, PRAZO5, PRAZO6, PRAZO7, PRAZO8, PRAZO9, PRAZO10, PRAZO11, PRAZO12, SUBTOTAL, DESCACRES,"
     " PERCDESCONTO, TOTBOLETO, PERCCOMIS, PERC, INATIVAPRODUTOS, PEDIDOS, NPEDTALAO, NPEDIDO, CDMOVIM, CFOP, GRAVOUNF,"
     " IMPRESSORA, ORDEMCOMPRA, TERMINAL, TIPONOTA, USUARIOCAD, DATACAD) values ('001', 610, 'T', '2026-11-20', 3, 4, 'R1',"
     " 9, 8, 321, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 300, 50, 16.67, 250, 12.5, 30, '0', '', 'T-77', 5,"
     " '55', '5102', 'S', 'EPSON', 'OC-1', 'T01', '1', 'ANA', '2026-11-20 10:15:00');"
     "insert into MERCVENDAST (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO, COMISSAOPRODVENDA, TBOLETO, TIPOOPER)"
     " values ('001', 610, 1, 'P1', 3, 100, 0, 5, 'T', 'T');"
     "insert into PARCVENDAST (CDLOJA, NBOLETO, NPARCELA, DTITULO, DTVENC, VALOR, VALORC, CDMPG, CODCONTA, HISTORICO)"
     " values ('001', 610, 1, '2026-11-20', '2026-11-30', 31.25, 9.38, 'BO', 7, 'VENDA DE PRODUTOS DE TERCEIROS')",
     "select CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCLIE1, CDCOM, CDFRN, CDFRN1, NF, PRAZO1, PRAZO2, PRAZO3, PRAZO4, PRAZO5,"
     " PRAZO6, PRAZO7, PRAZO8, PRAZO9, PRAZO10, PRAZO11, PRAZO12, SUBTOTAL, DESCACRES, PERCDESCONTO, TOTBOLETO, PERCCOMIS,"
     " PERC, INATIVAPRODUTOS, PEDIDOS, NPEDTALAO, NPEDIDO, CDMOVIM, CFOP, GRAVOUNF, IMPRESSORA, ORDEMCOMPRA, TERMINAL,"
     " TIPONOTA, USUARIOCAD, DATACAD from CABVENDAST where CDLOJA = '001' and NBOLETO = 610 and TBOLETO = 'T'",
     [](IdaEVoltaDocumentosTest& t) {
         t.alteraNaLista<TFrm_ConsultaCabVendasT, TFrm_DetalhesCabVendasT>(QStringLiteral("VendaTerceiros"),
                                                                           [&t](TFrm_DetalhesCabVendasT& f) { t.salvaVendaT(f); });
     }},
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
        EXPECT_EQ(linha(QString::fromLatin1(d.cabecalho)), esperado);
    }
}

} // namespace
