// Receivables on a real database: titles entered, settled in part and in full and reopened from
// the entry form; several settled and reversed from the list, also when another workstation
// settled one of them first; the list's searches and deletion; the settlement dialog; the bank
// collection form laid out.
#include "tests/finance/AmbienteFinancas.h"

#include "core/CurencyEdit.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/Unt_DetalhesContasAReceber.h"
#include "finance/Unt_consultaContasAReceber.h"
#include "finance/Unt_data.h"

#include <QDateEdit>
#include <QItemSelectionModel>
#include <QTabWidget>

namespace {

const QString kHoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
const QString kHojeIso = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

class ContasReceberTest : public AmbienteFinancas {
protected:
    ContasReceberTest()
    {
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA EXEMPLO');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
                 "insert into CIDADE (CODCID, CIDADE) values (1, 'CURITIBA');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, TIPO, CPF, LOGRADOURO, ENDRES, NUMERO, COMPLEMENTO, "
                 "BAIRES, CIDRES, ESTRES, CEPRES) values (7, 'JOSE DA SILVA', 'ZE', 'A', 'F', '12345678909', 'RUA', "
                 "'DAS FLORES', '10', 'AP 2', 1, 1, 'PR', '80010000');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, TIPO, CGC) values (8, 'ACME LTDA', 'ACME', 'A', 'J', "
                 "'11222333000181');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (3, 'BANCO X', 'Banco', '001');"
                 "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (4, 'CAIXA', 'Caixa', '001');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, SOMATORIO) values ('0101030001', 'VENDAS A PRAZO', 'N');"
                 "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, SOMATORIO) values ('01', 'RECEITAS', 'S');"
                 "insert into CENTROCUSTO (CDCUSTO, DESCRCUSTO) values ('001', 'GERAL');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, DEBCREDITO) values ('BOL', 'BOLETO', 'R', '0101030001', 'C');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN, DEBCREDITO) values ('CRT', 'CARTAO', 'R', '0101030001', 'D');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('CHV', 'CHEQUE A VISTA', 'R');"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO) values ('CHP', 'CHEQUE PRE', 'R');"
                 "insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CHEQUEPRE, DIASCHEQUESUPERIOR) values ('001', 'CHV', 'CHP', 2);"
                 "insert into CONFIG (SEQPROD, CORPO3, CORPO4) values (1, '  PROTESTAR APOS 5 DIAS  ', 'NAO RECEBER APOS 30 DIAS')");
        principal->AbreParametros();
        autor = {QStringLiteral("001"), QStringLiteral("ANA"), QDateTime::currentDateTime()};
    }

    // An open title of the current store, committed.
    qint64 titulo(Centavos valor, const QString& ntitulo = QString(), int cliente = 7, Centavos taxas = 0,
                  const QString& meio = QStringLiteral("BOL"), const QDate& vencimento = QDate(2026, 12, 20))
    {
        TituloReceber r;
        r.cliente = cliente;
        r.valor = valor;
        r.taxas = taxas;
        r.meio = meio;
        r.conta = 3;
        r.plano = QStringLiteral("0101030001");
        r.historico = QStringLiteral("VENDA A PRAZO");
        r.ntitulo = ntitulo;
        r.dtitulo = QDate(2026, 12, 1);
        r.vencimento = vencimento;
        Transaction& t = tdb.db().defaultTransaction();
        const qint64 s = InsereTituloReceber(t, r, autor);
        t.commit();
        return s;
    }

    void naListaReceber(std::function<void(TFrm_ConsultaContasAReceber&)> drive)
    {
        naLista<TFrm_ConsultaContasAReceber>("ContasReceber", std::move(drive));
    }
    // Marks the rows of those titles, in that order.
    static void marca(TFrm_ConsultaContasAReceber& l, const QList<qint64>& titulos)
    {
        l.Dbg_Grid->selectionModel()->clearSelection();
        l.Qr_Lista->recordCount();
        for (const qint64 t : titulos) {
            int linha = -1;
            for (int r = 0; r < l.Modelo->rowCount(); ++r)
                if (l.Qr_Lista->valueAt(r, l.Qr_Lista->fieldByName("SEQUENCIA").index()).toLongLong() == t)
                    linha = r;
            ASSERT_GE(linha, 0) << t;
            l.Dbg_Grid->selectionModel()->select(l.Modelo->index(linha, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // The entry form of the current row (Enter in the grid), driven by `drive`.
    void altera(TFrm_ConsultaContasAReceber& l, qint64 seq, std::function<void(TFrm_DetalhesContasAReceber&)> drive)
    {
        ASSERT_TRUE(l.Qr_Lista->locate("SEQUENCIA", seq));
        l.Dbg_Grid->selectionModel()->clearSelection();
        script.onForm<TFrm_DetalhesContasAReceber>(std::move(drive));
        tecla(l, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
    }
    static void preencheNovo(TFrm_DetalhesContasAReceber& d, double valor)
    {
        d.Edt_cliente->setText("7");
        d.Edt_MeioPgto->setText("BOL");
        d.Edt_VlrTit->setValue(valor);
        d.Edt_Conta->setText("3");
        d.Edt_PlanoDeContas->setText("01.01.03.0001");
        d.Edt_Historico->setText("venda balcao");
        d.Totaliza();
    }
    void salva(TDetalheCadastro& d) { d.TFrame21->Btn_Salvar->click(); }
    QStringList titulos() { return gravado("select SITUACAO, VLTIT, DESCONTO, JUROS, VLRECEBIDO, DTREC from CONTASARECEBER order by SEQUENCIA"); }
    QStringList lancamentos() { return gravado("select CCDELETA, CDCC, VALOR, DC, VEIO, NDOCUM, HISTORICO from MOVCCORRENTE order by CODMOV"); }

    AutorFinanceiro autor;
};

TEST_F(ContasReceberTest, ATitleEnteredIsSettledInPartWithADifferenceTitleAndReopened)
{
    naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
        EXPECT_EQ(l.windowTitle(), "Cadastro de contas a receber da empresa: 001   -  LOJA EXEMPLO");
        EXPECT_EQ(principal->ContextoMenu, "CRManutencao");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Contas a receber ");
        // A receipt date and value typed, then No to the settlement: the title stays open and whole.
        script.onForm<TFrm_DetalhesContasAReceber>([&](TFrm_DetalhesContasAReceber& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão no contas a receber da empresa: 001   -  LOJA EXEMPLO");
            EXPECT_EQ(d.LblSituacao->text(), "Aberto");
            preencheNovo(d, 100);
            EXPECT_EQ(d.LblReceber->text(), "100,00");
            d.Dt_Rec->setText(kHoje);
            d.Edt_ValRecebido->setValue(80);
            script.answer(ui::Button::No);
            salva(d);
        });
        tecla(l, Qt::Key_Insert);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(titulos(), QStringList{"A|100.00|0.00|0.00|<null>|<null>"});
        EXPECT_EQ(gravado("select CDCLIE, CDMPG, CODCONTA, CDPLAN, HISTCR, PARCELA, DUVIDOSO, CDLOJA, USUARIOCAD, NBOLETO "
                          "from CONTASARECEBER"),
                  QStringList{"7|BOL|3|0101030001|VENDA BALCAO|1|N|001|ANA|<null>"});
        EXPECT_EQ(lancamentos(), QStringList());
        const qint64 seq = gravado("select SEQUENCIA from CONTASARECEBER").value(0).toLongLong();

        // Yes without a receipt date: told, the date and the amount due proposed, nothing written.
        altera(l, seq, [&](TFrm_DetalhesContasAReceber& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração no contas a receber da empresa: 001   -  LOJA EXEMPLO");
            EXPECT_FALSE(d.Edt_cliente->isEnabled());
            EXPECT_EQ(d.LblCliente->text(), "ZE");
            EXPECT_EQ(d.LblPlano->text(), "VENDAS A PRAZO");
            script.answer(ui::Button::Yes);
            salva(d);
            EXPECT_EQ(script.lastText(), "A data do recebimento não foi informada. ");
            EXPECT_EQ(d.Dt_Rec->text(), kHoje);
            EXPECT_EQ(d.Edt_ValRecebido->Value(), 100.0);
            EXPECT_EQ(titulos(), QStringList{"A|100.00|0.00|0.00|<null>|<null>"});
            // Received 80,00: the shortfall is discount, and the difference becomes a new open title.
            d.Edt_ValRecebido->setValue(80);
            script.answer(ui::Button::Yes);
            script.answer(ui::Button::Yes);
            salva(d);
            EXPECT_EQ(script.lastText(),
                      "O valor recebido é diferente do valor do titulo, deseja inserir um novo titulo com a diferença ?");
        });
        EXPECT_EQ(titulos(), (QStringList{"R|100.00|20.00|0.00|80.00|" + kHojeIso, "A|20.00|0.00|0.00|0.00|<null>"}));
        EXPECT_EQ(gravado("select CDCUSTO from CONTASARECEBER where SEQUENCIA = " + QString::number(seq)), QStringList{"001"});
        EXPECT_EQ(lancamentos(), QStringList{QString::number(seq) + "|3|80.00|C|R|<null>|VENDA BALCAO"});

        // Under "Quitados" the settled title opens disabled and only offers its reopening.
        l.RgSituacao->Item(1)->click();
        EXPECT_EQ(l.Qr_Lista->recordCount(), 1);
        altera(l, seq, [&](TFrm_DetalhesContasAReceber& d) {
            EXPECT_EQ(d.LblSituacao->text(), "Recebido");
            EXPECT_FALSE(d.PageControl1->isEnabled());
            script.answer(ui::Button::Yes);
            salva(d);
            EXPECT_EQ(script.messages().back().message.text, "Deseja reabrir este título  ?");
        });
        EXPECT_EQ(titulos(), (QStringList{"A|100.00|20.00|0.00|80.00|<null>", "A|20.00|0.00|0.00|0.00|<null>"}));
        EXPECT_EQ(lancamentos(), QStringList());
        tecla(l, Qt::Key_Escape);
    });
}

TEST_F(ContasReceberTest, ASettlementInFullAsksNothingMoreAndAnExcessIsInterest)
{
    const struct {
        double recebido;
        const char* titulo;
        const char* lancamento;
        int perguntas;
    } casos[] = {
        {100, "R|100.00|0.00|0.00|<null>", "100.00", 1},
        {120, "R|100.00|0.00|20.00|120.00", "120.00", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.recebido);
        const qint64 seq = titulo(10000, "NF1");
        naListaReceber([&](TFrm_ConsultaContasAReceber& l) {
            altera(l, seq, [&](TFrm_DetalhesContasAReceber& d) {
                d.Dt_Rec->setText(kHoje);
                d.Edt_ValRecebido->setValue(c.recebido);
                script.clearMessages();
                script.answer(ui::Button::Yes);
                if (c.perguntas == 2)
                    script.answer(ui::Button::No);   // no difference title
                salva(d);
                EXPECT_EQ(int(script.messages().size()), c.perguntas);
            });
            tecla(l, Qt::Key_Escape);
        });
        EXPECT_EQ(script.pendingAnswers(), 0);
        EXPECT_EQ(gravado("select SITUACAO, VLTIT, DESCONTO, JUROS, VLRECEBIDO from CONTASARECEBER where SEQUENCIA = "
                          + QString::number(seq)),
                  QStringList{c.titulo});
        EXPECT_EQ(gravado("select VALOR, NDOCUM from MOVCCORRENTE where CCDELETA = " + QString::number(seq)),
                  QStringList{QString::fromLatin1(c.lancamento) + "|NF1"});
    }
}

} // namespace
