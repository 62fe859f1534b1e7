// Every document's header survives its editor: a stored document with a value in every header
// column, opened from its list as a clerk opens it (the row reached with the keys, Alterar) and saved
// unchanged, reads back column by column as it was stored. A column a save deliberately changes is
// named in its document's row with the value it takes. Each document joins with one row of the table.
#include "tests/registers/AmbienteCadastros.h"

#include "consign/Unt_CabConsignacao.h"
#include "consign/Unt_CabDevConsignacao1.h"
#include "consign/Unt_ConsultaConsignacao.h"
#include "consign/Unt_ConsultaDevConsignacao1.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameBase.h"
#include "fiscal/JanelasNotasFiscais.h"
#include "fiscal/ListaNotasFiscais.h"
#include "fiscal/Unt_CabNotas.h"
#include "orders/JanelasPedidos.h"
#include "orders/Unt_CabPedVendas.h"
#include "orders/Unt_ConsPedVendas.h"
#include "sales/FICHAVND1.h"
#include "sales/Unt_ConsultaCabVendas.h"
#include "sales/Unt_ConsultaParcelasCabVendas.h"
#include "sales/Unt_DetalhesCabVendas.h"
#include "returns/Unt_CabDevVendas.h"
#include "returns/Unt_ConsultaDevCompras.h"
#include "returns/Unt_DetalhesCabDevCompras.h"
#include "returns/Unt_consultadevVendas.h"
#include "returns/Unt_consultadevVendasv.h"
// The other movement and the agency sale.
#include "core/CurencyEdit.h"
#include "sales/Unt_CabCortesia.h"
#include "sales/Unt_ConsCabCortesias.h"
#include "sales/Unt_ConsultaCabVendasT.h"
#include "sales/Unt_DetalhesCabVendasT.h"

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
    // A column the save deliberately changes, with the value it then holds ("*": a value the save
    // gives that a test cannot know beforehand, such as the time of the change; "text*": a value
    // that starts so, such as today's date).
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
        RegistraJanelasOutrasMovimentacoes();
        RegistraVendasTerceiros();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  CENTRO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA, ESTADO) values ('001', 'CENTRO', 'SP');"
                 // The representative the sale and the order name.
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('R1', '001', 'ROBERTO', 'A');"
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

    // The clients' order: its list on the order's row; the clerk marks every item, types a letter
    // in the condition and takes it back (the save shows on a change) and saves, declining the print.
    void salvaPedido(int numero)
    {
        RegistraJanelasPedidos();
        naLista<TFrm_ConsPedVendas>(QStringLiteral("PedidosClientes"), [&](TFrm_ConsPedVendas& l) {
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
            ASSERT_EQ(l.Qr_Lista->fieldByName(QStringLiteral("NPEDIDO")).asInteger(), numero);
            script.onForm<TFrm_CabPedVendas>([&](TFrm_CabPedVendas& e) {
                QTest::mouseClick(e.BitBtn3, Qt::LeftButton);
                QTest::mouseClick(e.edt_Condicao, Qt::LeftButton);
                QTest::keyClick(e.edt_Condicao, Qt::Key_End);
                QTest::keyClicks(e.edt_Condicao, QStringLiteral("X"));
                QTest::keyClick(e.edt_Condicao, Qt::Key_Backspace);
                script.answer(ui::Button::No);
                e.TFrameBotoesDeBaixo1->Btn_Salvar->click();
                EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Deseja imprimir o pedido agora ?")});
                script.clearMessages();
            });
            l.TFrameBase1->TbAlterar->click();
            EXPECT_EQ(script.pendingForms(), 0);
            l.close();
        });
    }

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

    // One document round: stored, opened from its list and saved unchanged (a question the save asks,
    // `pergunta`, answered No), every column read back as stored or as its row says it changes: a
    // value, "*" for any value the save gives (not null), "text*" for a value that starts so.
    void confereIdaEVolta(const DocumentoIdaEVolta& d, const QString& pergunta = {})
    {
        SCOPED_TRACE(d.documento);
        tdb.exec(QString::fromUtf8(d.dados));
        const QStringList guardado = linha(QString::fromLatin1(d.cabecalho));
        ASSERT_FALSE(guardado.isEmpty());
        for (const QString& c : guardado)
            EXPECT_FALSE(c.endsWith(QLatin1String("=<null>"))) << "the fixture leaves a column empty: " << c.toStdString();
        if (!pergunta.isEmpty())
            script.answer(ui::Button::No);
        d.abreESalva(*this);
        QStringList dito = script.texts();
        if (!pergunta.isEmpty())
            EXPECT_EQ(dito.removeAll(pergunta), 1);
        EXPECT_EQ(dito, QStringList()) << "the save told nothing";
        script.clearMessages();
        const QStringList lido = linha(QString::fromLatin1(d.cabecalho));
        ASSERT_EQ(lido.size(), guardado.size());
        for (int i = 0; i < guardado.size(); ++i) {
            const QString coluna = guardado.at(i).section(QLatin1Char('='), 0, 0);
            if (!d.mudam.contains(coluna)) {
                EXPECT_EQ(lido.at(i), guardado.at(i));
                continue;
            }
            const QString muda = d.mudam.value(coluna);
            if (muda == QLatin1String("*"))
                EXPECT_FALSE(lido.at(i).endsWith(QLatin1String("=<null>"))) << lido.at(i).toStdString();
            else if (muda.endsWith(QLatin1Char('*')))
                EXPECT_TRUE(lido.at(i).startsWith(coluna + QLatin1Char('=') + muda.chopped(1))) << lido.at(i).toStdString();
            else
                EXPECT_EQ(lido.at(i), coluna + QLatin1Char('=') + muda);
        }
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

    // ------------------------------------------------------------ the sale
    // From the sales list as the clerk opens a sale (Enter on its row): "Vencimentos" shown and
    // closed, Salvar, the question answered. The change's moment is the save's own: checked, then
    // put back as stored, so that every other column is compared.
    void salvaVendaNaLista(int numero)
    {
        RegistraConsultaVendas();
        CriaFichasVenda();
        principal->AbreParametros();
        const QString antes = QDateTime::currentDateTime().addSecs(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString dataAlt = linha(QStringLiteral("select DATAALT from CABVENDAS where NBOLETO = %1").arg(numero)).value(0).section('=', 1);
        naLista<TFrm_ConsultaCabVendas>(QStringLiteral("EspelhoVenda"), [&](TFrm_ConsultaCabVendas& l) {
            ASSERT_FALSE(l.Qr_Lista->isEmpty());
            l.Dbg_Grid->setFocus();
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
            script.onForm<TFrm_DetalhesCabVendas>([&](TFrm_DetalhesCabVendas& f) {
                script.onForm<TFrm_ConsultaParcelasCabVendas>([](TFrm_ConsultaParcelasCabVendas& p) { p.close(); });
                QTest::mouseClick(f.Parcelas, Qt::LeftButton);
                EXPECT_EQ(script.pendingForms(), 0);
                script.clearMessages();
                script.answer(ui::Button::Yes);
                QTest::mouseClick(f.Salvar, Qt::LeftButton);
                EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Confirma a gravação ?")});
                script.clearMessages();
                if (f.isVisible()) {
                    ADD_FAILURE() << "the sale was not saved";
                    script.answer(ui::Button::Yes);
                    f.Sair->click();
                }
            });
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
            EXPECT_EQ(script.pendingForms(), 0);
            script.clearMessages();
            l.TFrameBase1->TbFechar->click();
        });
        LiberaFichasVenda();
        EXPECT_GE(linha(QStringLiteral("select DATAALT from CABVENDAS where NBOLETO = %1").arg(numero)).value(0).section('=', 1), antes);
        tdb.exec(QStringLiteral("update CABVENDAS set DATAALT = '%1' where NBOLETO = %2").arg(dataAlt).arg(numero));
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
     " VALSEGURO, VALTOTNOTA, USUARIOALT, DATAALT) values ('001', 900, 123, 1000, 1250, 3, 9, '8', '5102', 'D', '2026-11-03', '2026-11-04',"
     " 'CAIXA', 'S', '14:35:00', 'ACME', '1', '77-A', 'PRIMEIRA LINHA COPIADA DAS MENSAGENS COM SESSENTA CARACTERES', 'SEGUNDA', 'TERCEIRA', 'QUARTA', 4.75, 5.5, 4, 'ABC1D23', 3,"
     " '2', 'P', '2', 7.10, 1000, 'SP', 12.5, 120, 105, 3.25, 1132.60, 'BIA', '2026-11-04 11:00:00');"
     "insert into MERCNOTAFISCAL (CDLOJA, NBOLETO, NF, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO) values ('001', 900, 123, 1, 'P1', 10, 100, 0);"
     "insert into PARCNOTAFISCAL (CDLOJA, NBOLETO, NF, NPARCELA, CDMPG, DTVENC, VALOR) values ('001', 900, 123, 1, 'BO', '2026-12-03', 1132.60)",
     "select * from CABNOTAFISCAL where CDLOJA = '001' and NF = 123",
     [](IdaEVoltaDocumentosTest& t) {
         t.alteraNaLista<TFrm_NotasFiscais, TFrm_CabNotas>(QStringLiteral("EmissaoNotaFiscal"), &IdaEVoltaDocumentosTest::salvaNota);
     },
     // The save stamps its change.
     {{QStringLiteral("USUARIOALT"), QStringLiteral("ANA")}, {QStringLiteral("DATAALT"), QStringLiteral("*")}}},
    {"outra nota fiscal de saída",
     // The same tax computed on opening: base 100,00, ICMS 12,00, ST base 125,00, ST 10,50, total 124,93.
     "insert into CABNOTAFISCALOUT (CDLOJA, NBOLETO, NF, BASEICMS, BASESUBST, CDCLIE, CDFRN, CD_TRANSPORTADOR, CFOP, CONTAFRETE,"
     " DTEMISSAO, DTSAIDA, ESPECIE, E_S, HRSAIDA, MARCA, MODELO, NUMERO, OBS1, OBS2, OBS3, OBS4, OUTRASDESP, PESOBRUTO,"
     " PESOLIQUIDO, PLACAVEIC, QTDE, SERIE, STATUS, TIPONOTA, TOTIPI, TOTPRODUTOS, UFVEIC, VALFRETE, VALORICMS, VALORSUBST,"
     " VALSEGURO, VALTOTNOTA, USUARIOALT, DATAALT) values ('001', 0, 55, 100, 125, 3, 9, '8', '5949', 'E', '2026-10-01', '2026-10-02',"
     " 'FARDO', 'S', '08:05:00', 'ZETA', '1', 'N-9', 'UM', 'DOIS', 'TRES', 'QUATRO', 1.11, 2.22, 1.5, 'XYZ9A87', 7,"
     " '1', 'P', '1', 3.33, 100, 'RJ', 4.44, 12, 10.5, 5.55, 124.93, 'BIA', '2026-10-02 08:00:00');"
     "insert into MERCNOTAFISCALOUT (CDLOJA, NBOLETO, NF, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO) values ('001', 0, 55, 1, 'P1', 4, 25, 0);"
     "insert into PARCNOTAFISCALOUT (CDLOJA, NBOLETO, NF, NPARCELA, CDMPG, DTVENC, VALOR) values ('001', 0, 55, 1, 'BO', '2026-11-01', 124.93)",
     "select * from CABNOTAFISCALOUT where CDLOJA = '001' and NF = 55",
     [](IdaEVoltaDocumentosTest& t) {
         t.alteraNaLista<TFrm_NotasFiscaisOut, TFrm_CabNotas>(QStringLiteral("OutrasNotasFiscais"), &IdaEVoltaDocumentosTest::salvaNota);
     },
     {{QStringLiteral("USUARIOALT"), QStringLiteral("ANA")}, {QStringLiteral("DATAALT"), QStringLiteral("*")}}},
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
     " CHAVENFEREFERENCIA4, DTSAIDA, HORASAIDA, FRETE, OUTRASDESP, OBS, USUARIOCAD, DATACAD, USUARIOALT, DATAALT)"
     " values ('001', 700, 'C', 'O',"
     " '2026-11-03', 3, 321, 77, '1', '0', 'F', 101.50, 92.50, '5949', 7.5, '001', '3', '55', '8', 9, '11', '1', 3, 'CAIXA',"
     " 'ACME', '1-3', 5.125, 4.5, '35261111222333000144550010000001231000001234', '35261111222333000144550010000001241000001235',"
     " '35261111222333000144550010000001251000001236', '35261111222333000144550010000001261000001237', '2026-11-04', '1435',"
     " 6.25, 2.75, 'FRAGIL', 'ANA', '2026-11-03 09:10:00', 'BIA', '2026-11-04 11:00:00');"
     "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, TIPOOPER, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, FRETE, CFOP, ICMS,"
     " IPIPERC, IPIVALOR, DESCONTO) values ('001', 700, 'C', 'C', 1, 'P1', 'UN', 4, 25, 0.5, '5949', 12, 5, 1.5, 0)",
     "select CDLOJA, NBOLETO, TBOLETO, TIPO, DTVND, CDCLIE, NF, NFE, APAGACORT, TIPONFE, CLIFOR, TOTBOLETO, SUBTOTAL, CFOP,"
     " ICMS, CDLOJA3, FIMEMISSAO, CDMOVIM, CDTRANSPORTADOR, CDFRN, CDCOM, CONTAFRETE, QTDE, ESPECIE, EMBALAGEMMARCA,"
     " EMBALAGEMNUMERACAO, PBRUTO, PLIQUIDO, CHAVENFEREFERENCIA1, CHAVENFEREFERENCIA2, CHAVENFEREFERENCIA3,"
     " CHAVENFEREFERENCIA4, DTSAIDA, HORASAIDA, FRETE, OUTRASDESP, OBS, USUARIOCAD, DATACAD, USUARIOALT, DATAALT from CABVENDAS"
     " where CDLOJA = '001' and NBOLETO = 700 and TBOLETO = 'C'",
     [](IdaEVoltaDocumentosTest& t) {
         t.alteraNaLista<TFrm_ConsCabCortesias, TFrm_CabCortesia>(QStringLiteral("OutrasMovimentacoes"),
                                                                  [&t](TFrm_CabCortesia& f) { t.salvaCortesia(f); });
     },
     // The save stamps its change.
     {{QStringLiteral("ICMS"), QStringLiteral("0.00")}, {QStringLiteral("USUARIOALT"), QStringLiteral("ANA")},
      {QStringLiteral("DATAALT"), QStringLiteral("*")}}},
    {"venda de terceiros",
     // Every column of its header, the ones the agency sale never writes too (they stay); the
     // products total is the note total and its discount, as the editor shows it.
     "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (4, 'FABRICA REPRESENTADA SA', 'FABRICA', 'A');"
     "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (8, 'COFRE', 'Caixa', '001');"
     "insert into CABVENDAST (CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCLIE1, CDCOM, CDFRN, CDFRN1, NF, PRAZO1, PRAZO2,"
     " PRAZO3, PRAZO4, PRAZO5, PRAZO6, PRAZO7, PRAZO8, PRAZO9, PRAZO10, PRAZO11, PRAZO12, SUBTOTAL, DESCACRES,"
     " PERCDESCONTO, TOTBOLETO, PERCCOMIS, PERC, INATIVAPRODUTOS, PEDIDOS, NPEDTALAO, NPEDIDO, CDMOVIM, CFOP, GRAVOUNF,"
     " IMPRESSORA, ORDEMCOMPRA, TERMINAL, TIPONOTA, USUARIOCAD, DATACAD, USUARIOALT, DATAALT) values ('001', 610, 'T',"
     " '2026-11-20', 3, 4, 'R1',"
     " 9, 8, 321, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 300, 50, 16.67, 250, 12.5, 30, '0', '', 'T-77', 5,"
     " '55', '5102', 'S', 'EPSON', 'OC-1', 'T01', '1', 'ANA', '2026-11-20 10:15:00', 'BIA', '2026-11-21 08:30:00');"
     "insert into MERCVENDAST (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO, COMISSAOPRODVENDA, TBOLETO, TIPOOPER)"
     " values ('001', 610, 1, 'P1', 3, 100, 0, 5, 'T', 'T');"
     "insert into PARCVENDAST (CDLOJA, NBOLETO, NPARCELA, DTITULO, DTVENC, VALOR, VALORC, CDMPG, CODCONTA, HISTORICO)"
     " values ('001', 610, 1, '2026-11-20', '2026-11-30', 31.25, 9.38, 'BO', 8, 'VENDA DE PRODUTOS DE TERCEIROS')",
     "select CDLOJA, NBOLETO, TBOLETO, DTVND, CDCLIE, CDCLIE1, CDCOM, CDFRN, CDFRN1, NF, PRAZO1, PRAZO2, PRAZO3, PRAZO4, PRAZO5,"
     " PRAZO6, PRAZO7, PRAZO8, PRAZO9, PRAZO10, PRAZO11, PRAZO12, SUBTOTAL, DESCACRES, PERCDESCONTO, TOTBOLETO, PERCCOMIS,"
     " PERC, INATIVAPRODUTOS, PEDIDOS, NPEDTALAO, NPEDIDO, CDMOVIM, CFOP, GRAVOUNF, IMPRESSORA, ORDEMCOMPRA, TERMINAL,"
     " TIPONOTA, USUARIOCAD, DATACAD, USUARIOALT, DATAALT from CABVENDAST where CDLOJA = '001' and NBOLETO = 610"
     " and TBOLETO = 'T'",
     [](IdaEVoltaDocumentosTest& t) {
         t.alteraNaLista<TFrm_ConsultaCabVendasT, TFrm_DetalhesCabVendasT>(QStringLiteral("VendaTerceiros"),
                                                                           [&t](TFrm_DetalhesCabVendasT& f) { t.salvaVendaT(f); });
     },
     // The save stamps its change.
     {{QStringLiteral("USUARIOALT"), QStringLiteral("ANA")}, {QStringLiteral("DATAALT"), QStringLiteral("*")}}},
    // ------------------------------------------------------------ the sale
    {"venda",
     // Products 1000,00 less 10,00 plus freight 20,50, insurance 3,25, substitution 4,75, other
     // expenses 1,50 and IPI 7,10: the total 1027,10 the editor computes again on opening, in one
     // instalment. The sale stores its percentage discount as 0; the change stamps its user (and its
     // moment, checked apart).
     "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('G1', '001', 'GERALDO', 'A');"
     "insert into INSTALADOR (CDINST, CDLOJA, NOMEINST) values ('I1', '001', 'IVO');"
     "insert into CONTA (CODCONTA, CDLOJA, TIPO, DESCRCONTA) values (7, '001', 'Caixa', 'CAIXA');"
     "update PARAMETROS set CHEQUEVISTA = 'CHV', CHEQUEPRE = 'CHP' where CDLOJA = '001';"
     "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, ACOMPANHAMENTO, ANTT, APAGACORT, BASEICMS, BASESUBST, CANCELADO, CCF,"
     " CDCLIE, CDCOM, CDFRN, CDGER, CDINST, CDLOJA3, CDMOVIM, CDMPG, CDTRANSPORTADOR, CFOP, CHAVENFEREFERENCIA1,"
     " CHAVENFEREFERENCIA2, CHAVENFEREFERENCIA3, CHAVENFEREFERENCIA4, CHV_NFE, DTAUT_NFE, PROT_NFE, CLIFOR, CONTAFRETE,"
     " CONTATO, COO, DATA1, DATA2, DATA3, DATA4, DATAALT, DATACAD, DAV, DESCACRES, DESCPROD, DTSAIDA, DTVND, DUPLICATA,"
     " EMBALAGEMMARCA, EMBALAGEMNUMERACAO, ESPECIE, FECHAMENTO, FECHAMENTOPDV, FIMEMISSAO, FINANCEIRONOTA, FRETE, GNF,"
     " GRAVOUNF, HORASAIDA, ICMS, IMPRESSORA, INATIVAPRODUTOS, IPI, NBOLETOPDV, NF, NF1, NF2, NF3, NF4, NFE, NPEDIDO,"
     " NPEDTALAO, OBS, OBS1, OBS2, OBS3, OBS4, OBS5, OBSS1, OFFLINEENVIADO, ORDEMCOMPRA, OUTRASDESP, PBRUTO, PEDIDOCLIENTE,"
     " PEDIDOS, PERCCOMIS, PERCDESCONTO, PLACA, PLACAUF, PLIQUIDO, PRAZO1, PRAZO10, PRAZO11, PRAZO12, PRAZO2, PRAZO3, PRAZO4,"
     " PRAZO5, PRAZO6, PRAZO7, PRAZO8, PRAZO9, QTDE, SERIE, SERIE1, SITNFE, STRIB, SUBSERIE, SUBTOTAL, TERMINAL, TIPO,"
     " TIPONFE, TIPONOTA, TOTBOLETO, TPFRETE2, USUARIOALT, USUARIOCAD, VALICMS, VALOR1, VALOR2, VALOR3, VALOR4, VALSEGURO,"
     " VLCOFINS, VLCOFINSST, VLPIS, VLPISST) values ('001', 910, 'V', 'LIGAR ANTES', 'ANTT77', 'N', 1000, 1250, 'N', 31,"
     " 3, 'R1', 9, 'G1', 'I1', '001', '51', 'BO', '8', '5102', '35261100000000000000550010000000011000000011',"
     " '35261100000000000000550010000000021000000022', '35261100000000000000550010000000031000000033',"
     " '35261100000000000000550010000000041000000044', '35261100000000000000550010000009101000009105', '2026-11-05 10:20:30',"
     " '135260000000001', 'C', '2', 'JOANA', 32, '2026-12-05', '2027-01-05', '2027-02-05', '2027-03-05',"
     " '2026-11-06 08:00:00', '2026-11-05 07:00:00', 33, 10, 2.20, current_date - 1, current_date - 2, 'NFS77',"
     " 'TOLVAR', '1-4', 'CAIXA', 'S', '2026-11-05 18:00:00', 'S', 'N', 20.5, 34, 'S', '1430', 12, 'EPSON1', '1', 7.10,"
     " 35, 123, 'D-1', 'D-2', 'D-3', 'D-4', 456, 61, 'T-88', 'ENTREGAR NO PORTAO', 'UM', 'DOIS', 'TRES', 'QUATRO',"
     " 'FISCO DIZ', 'OBS CURTA', 'S', 'OC-9', 1.50, 5.125, 'PC-42', '61', 2.50, 1, 'ABC1D23', 'SP', 4.875, 30, 300, 330,"
     " 360, 60, 90, 120, 150, 180, 210, 240, 270, 4, '1', '2', '100', 4.75, '3', 1000, 'T01', '1', '1', '2', 1027.10,"
     " '1', 'BIA', 'CAIO', 120, 11.11, 22.22, 33.33, 44.44, 3.25, 5.01, 5.02, 5.03, 5.04);"
     "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, DESCONTO, TIPOOPER, TBOLETO, CFOP)"
     " values ('001', 910, 1, 'P1', 'AZUL', 10, 100, 0, 'V', 'V', '5102');"
     "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, CODCONTA, DTVENC, DTITULO, VALOR, HISTORICO)"
     " values ('001', 910, 1, 'BO', 7, current_date + 28, current_date - 2, 1027.10, 'VENDA DE PRODUTOS')",
     "select * from CABVENDAS where CDLOJA = '001' and NBOLETO = 910",
     [](IdaEVoltaDocumentosTest& t) { t.salvaVendaNaLista(910); },
     {{QStringLiteral("PERCDESCONTO"), QStringLiteral("0.00")}, {QStringLiteral("USUARIOALT"), QStringLiteral("ANA")}}},
    // ---------------------------------------------------------------- the clients' order
    {"pedido de venda",
     // Assembled (assembly order 4), with series, FOB, from quote 12; its discount is the 2,5 % the
     // editor computes again on opening (of 10 x 100,00). The save stamps the change.
     "insert into IMPOSTOMERC (CDMRC, NCM) values ('P1', '73181500');"
     "insert into CABORCVENDAS (NORCAMENTO, CDLOJA, STATUS, DTORCAMENTO) values (12, '001', 'ATENDIDO', '2026-10-30');"
     "insert into CABPEDVENDAS (NPEDIDO, ACOMPANHAMENTO, CAMPOX, CDCLIE, CDCOM, CDFRN, CDLOJA, CDTRANSPORTADOR, CIFFOB, CONDICAO,"
     " CONTATO, CONTATOL, DATAALTI, DATACADI, DATAINST, DESCONTO, DTACOMPANHAMENTO, DTPEDIDO, ENTREGA, FABRICACAO, GRAVADOR,"
     " HORA, LOCAL, MEIOPGTO, MONTAPRODUTO, NORCAMENTO, NUMEROSERIE, OBSS1, OBSS2, ORDEM, PEDIDOCLIENTE, PERCDESCONTO,"
     " PRAZO1, PRAZO2, PRAZO3, PRAZO4, PRAZO5, PRAZO6, PRAZO7, PRAZO8, PRAZO9, PRAZO10, PRAZO11, PRAZO12, SAIDA, SITUACAO,"
     " TELEF, TERMINAL, USUARIOALTI, USUARIOCADI) values (77, 'Ligar na segunda', 'X1', 3, 'R1', 9, '001', '8', 'F',"
     " '30/60 DIAS', 'JOANA', 'CL1', '2026-11-02 10:20:30', '2026-11-01 09:00:00', '2026-11-05', 25, '2026-11-20',"
     " current_date - 3, '2027-03-15', 'F', 'GRAV-1', '10:20', 'DEPOSITO', 'BO', 'S', 12, 'S', 'OBS CURTA',"
     " 'Entregar pela manhã', 4, 'PC-2026-77', 2.5, '10', '20', '30', '40', '50', '60', '70', '80', '90', '100', '110',"
     " '120', '2027-03-16', 'P', '1133334444', 'T01', 'ZECA', 'LIA');"
     "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, SITUACAO, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, PRECOVENDA, DIFPRECO)"
     " values (77, 'P1', 'CX', 'P', 10, 0, 100, 0, 100, 0)",
     "select * from CABPEDVENDAS where NPEDIDO = 77",
     [](IdaEVoltaDocumentosTest& t) { t.salvaPedido(77); },
     {{QStringLiteral("USUARIOALTI"), QStringLiteral("ANA")}, {QStringLiteral("DATAALTI"), QStringLiteral("*")}}},
    // ------------------------------------------------------------ returns
    {"devolução de venda de uma nota",
     // Two of the five boxes of sale 911 returned, their 25,00 taken off its receivable.
     "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('1202', 'DEVOLUCAO DE VENDA', 4);"
     "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO, NFE) values (911, '001', 3, 'V', 4321);"
     "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CFOP, ICMS)"
     " values ('001', 911, 1, 'V', 'P1', 'CX', 5, 12.5, '5102', 18);"
     "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, CDCOM, CDTRANSPORTADOR, CANCELADO, CFOP, CHV_NFE, CONTAFRETE,"
     " DATAALT, DATACAD, DTAUT_NFE, DTDEVOL, ICMS, NF, NF1, NFE, PROT_NFE, OBS, TIPO, TIPOCRED, TOTBOLETO, USUARIOALT,"
     " USUARIOCAD) values ('001', 70, 3, 'C1', '8', 'N', '1202', '35261112345678000199550010000007011000007010', '1',"
     " '2026-11-05 10:00:00', '2026-11-04 09:00:00', '2026-11-05 11:00:00', '2026-11-04', 0, '911', '4455', 701,"
     " '135260000000701', 'CAIXA AMASSADA', '1', 'D', 25, 'BIA', 'CIDA');"
     "insert into DEVMERCVENDAS (NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA, ICMS, CFOP)"
     " values (70, 1, 'P1', 'CX', 2, 12.5, '001', 18, '1202');"
     "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO)"
     " values (91, 3, '001', 911, 1, 100, 25, '2026-12-04', 'BO', 'A');"
     "insert into DEVTITULOSVENDAS (SEQCONTASRECEBER, NBOLETO, CDLOJA, NPARCELA, OBS, VALORADESCONTAR, CDMPG, DTVENC)"
     " values (91, 70, '001', 1, 'DEVOLUCAO', 25, 'BO', '2026-12-04')",
     "select * from CABDEVVENDAS where CDLOJA = '001' and NBOLETO = 70",
     [](IdaEVoltaDocumentosTest& t) {
         t.abreComEnterESalva<TFrm_ConsultaDevVendas, TFrm_CabDevVendas>(QStringLiteral("DevolucaoVendasUmaNota"));
     },
     {{"DATAALT", "*"}, {"USUARIOALT", "ANA"}}},
    {"devolução de venda de várias notas, salva no editor de uma nota",
     // Its own note 8801, one box of sale 911 at 7,5 %: the one-note editor keeps no header rate,
     // so that its save writes 0.
     "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, CDCOM, CDTRANSPORTADOR, CANCELADO, CFOP, CHV_NFE, CONTAFRETE,"
     " DATAALT, DATACAD, DTAUT_NFE, DTDEVOL, ICMS, NF, NF1, NFE, PROT_NFE, OBS, TIPO, TIPOCRED, TOTBOLETO, USUARIOALT,"
     " USUARIOCAD) values ('001', 71, 3, 'C2', '8', 'S', '1202', '35261112345678000199550010000007021000007020', '0',"
     " '2026-11-07 10:30:00', '2026-11-06 08:15:00', '2026-11-07 12:00:00', '2026-11-06', 7.5, '8801', '5566', 702,"
     " '135260000000702', 'SEM AVARIA', '0', 'D', 12.5, 'BIA', 'CIDA');"
     "insert into DEVMERCVENDAS (NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA, ICMS, CFOP, NBOLETOVENDA)"
     " values (71, 0, 'P1', 'CX', 1, 12.5, '001', 7.5, '1202', 911);"
     "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, CDLOJA, NBOLETO, PARCELA, VLTIT, DESCONTO, DTVNC, CDMPG, SITUACAO)"
     " values (92, 3, '001', 911, 2, 100, 12.5, '2027-01-04', 'BO', 'A');"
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
    for (const DocumentoIdaEVolta& d : kDocumentos)
        confereIdaEVolta(d);
}

// ------------------------------------------------------------------ consignments and their returns
// A consignment of 001 to the consignee C01, a one-note return of it and a several-note one (the
// first row of its list, where the one-note return stands too). Each
// save stamps its alteration (the current user, today: a return also the time, compared by its
// day, written "…*") and a return's save leaves SITUACAO empty.
const char kLojasConsignacaoIdaEVolta[] =
    "insert into LOJA (CDLOJA, FANTASIA, ESTADO, STATUS) values ('C01', 'CONSIGNATARIO', 'SP', 'A');"
    "insert into COMIS (CDLOJA, CDCOM, NOMECOMIS, STATUS) values ('001', 'R07', 'ROSA REPRESENTANTE', 'A');";

QString HojeIdaEVolta()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

const DocumentoIdaEVolta kConsignacoesIdaEVolta[] = {
    {"consignação",
     "insert into CABCONSIG (NDOCUM, CDCOM, CDTRANSPORTADOR, CANCELADO, CFOP, CHV_NFE, CONTAFRETE, DATAALT, DATACAD,"
     " DTAUT_NFE, DTDOCUM, ICMS, LOJADEST, LOJAORIG, NF, NFE, PROT_NFE, OBS, SITUACAO, TIPO, USUARIOALT, USUARIOCAD)"
     " values (500, 'R07', '8', 'N', '5949', '35261112345678000190550010000006541000006548', '1', '2026-11-21 10:00:00',"
     " '2026-11-20 09:00:00', '2026-11-20 11:30:00', '2026-11-20', 17.25, 'C01', '001', 321, 654, '135260000000001',"
     " 'VITRINE DE NATAL', 'P', 'M', 'BIA', 'CAIO');"
     "insert into CONSIG_ITENS (NDOCUM, CDMRC, CFOP, CUSTO, ICMS, LOTE, QTDE_DEVOL, QUANTIDADE)"
     " values ('500', 'P1', '5949', 2.5, 17.25, 'L1', 1, 5)",
     "select * from CABCONSIG where NDOCUM = 500",
     [](IdaEVoltaDocumentosTest& t) {
         RegistraJanelasConsignacao();
         t.alteraNaLista<TFrm_ConsultaConsignacao, TFrm_CabConsignacao>(
             QStringLiteral("Consignacao"), [](TFrm_CabConsignacao& e) { e.FrameBotoes->Btn_Salvar->click(); });
     },
     {{QStringLiteral("USUARIOALT"), QStringLiteral("ANA")},
      {QStringLiteral("DATAALT"), HojeIdaEVolta() + QStringLiteral("*")}}},
    {"devolução de consignação de uma nota",
     "insert into CABDEVCONSIG (NDOCUM, CDCOM, CANCELADO, CFOP, CHV_NFE, DATAALT, DATACAD, DTAUT_NFE, DTDOCUM, ICMS,"
     " LOJADEST, LOJAORIG, NDOCUM1, NF, NFE, PROT_NFE, OBS, SITUACAO, USUARIOALT, USUARIOCAD, VENDE)"
     " values (600, 'R07', 'N', '5949', '35261112345678000190550010000007771000007774', '2026-11-23 10:00:00',"
     " '2026-11-22 09:00:00', '2026-11-22 11:30:00', '2026-11-22', 18.5, 'C01', '001', 500, 432, 777, '135260000000002',"
     " 'VOLTOU INTEIRO', 'X', 'BIA', 'CAIO', 'S');"
     "insert into DEVCONSIG_ITENS (NDOCUM, CDMRC, CFOP, ICMS, LOTE, NDOCUM1, NF, PRUNIT, QTDE_DEVOL)"
     " values ('600', 'P1', '5949', 18.5, 'L1', null, null, 2.5, 1)",
     "select * from CABDEVCONSIG where NDOCUM = 600",
     [](IdaEVoltaDocumentosTest& t) {
         RegistraJanelasDevolucaoConsignacao();
         t.alteraNaLista<TFrm_ConsultaDevConsignacao, TFrm_CabDevConsignacao>(
             QStringLiteral("DevolucaoConsignacaoUmaNota"),
             [](TFrm_CabDevConsignacao& e) { e.TFrameBotoesDeBaixo1->Btn_Salvar->click(); });
     },
     {{QStringLiteral("SITUACAO"), QStringLiteral("<null>")},
      {QStringLiteral("USUARIOALT"), QStringLiteral("ANA")},
      {QStringLiteral("DATAALT"), HojeIdaEVolta() + QStringLiteral("*")}}},
    {"devolução de consignação de várias notas",
     "insert into CABDEVCONSIG (NDOCUM, CDCOM, CANCELADO, CFOP, CHV_NFE, DATAALT, DATACAD, DTAUT_NFE, DTDOCUM, ICMS,"
     " LOJADEST, LOJAORIG, NDOCUM1, NF, NFE, PROT_NFE, OBS, SITUACAO, USUARIOALT, USUARIOCAD, VENDE)"
     " values (590, 'R07', 'S', '5102', '35261112345678000190550010000007781000007785', '2026-11-25 10:00:00',"
     " '2026-11-24 09:00:00', '2026-11-24 11:30:00', '2026-11-24', 12.75, 'C01', '001', 0, 433, 778, '135260000000003',"
     " 'DE VARIAS NOTAS', 'Y', 'DUDA', 'EVA', 'N');"
     "insert into DEVCONSIG_ITENS (NDOCUM, CDMRC, CFOP, ICMS, LOTE, NDOCUM1, NF, PRUNIT, QTDE_DEVOL)"
     " values ('590', 'P1', '5102', 12.75, 'L1', 500, 321, 2.5, 1)",
     "select * from CABDEVCONSIG where NDOCUM = 590",
     [](IdaEVoltaDocumentosTest& t) {
         RegistraJanelasDevolucaoConsignacao();
         t.alteraNaLista<TFrm_ConsultaDevConsignacao1, TFrm_CabDevConsignacao1>(
             QStringLiteral("DevolucaoConsignacaoVariasNotas"),
             [](TFrm_CabDevConsignacao1& e) { e.TFrameBotoesDeBaixo1->Btn_Salvar->click(); });
     },
     {{QStringLiteral("SITUACAO"), QStringLiteral("<null>")},
      {QStringLiteral("USUARIOALT"), QStringLiteral("ANA")},
      {QStringLiteral("DATAALT"), HojeIdaEVolta() + QStringLiteral("*")}}},
};

TEST_F(IdaEVoltaDocumentosTest, AStoredConsignmentOrReturnOpenedAndSavedUnchangedKeepsEveryColumn)
{
    tdb.exec(QString::fromLatin1(kLojasConsignacaoIdaEVolta));
    // A return's save offers its print: answered No.
    for (const DocumentoIdaEVolta& d : kConsignacoesIdaEVolta)
        confereIdaEVolta(d, QString::fromUtf8(d.documento).startsWith(QStringLiteral("devolução"))
                                ? QStringLiteral("Deseja imprimir a devolução de consignação agora ?")
                                : QString());
}

} // namespace
