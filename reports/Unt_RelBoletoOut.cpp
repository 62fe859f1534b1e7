#include "reports/Unt_RelBoletoOut.h"

#include "core/DTMQUIROVAL.h"
#include "core/FiltroRelatorio.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "registers/FuncBase.h"
#include "stock/TelaMov.h"

#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

TFrm_RelBoletoOut* Frm_RelBoletoOut = nullptr;

namespace {

// The movement-codes lookup, whose include picture registers a new movement type (under that
// register's right) that then comes back chosen.
BuscaTelaCampo BuscaMovimentoRelBoletoOut()
{
    BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Movimento);
    b.colunas = {{QStringLiteral("cdmovim"), QStringLiteral("Código")}, {QStringLiteral("descrMovim"), QStringLiteral("Descrição"), 788},
                 {QStringLiteral("E_S"), QStringLiteral("E/S")}};
    b.tabela = QStringLiteral("movim");
    b.ordem = QStringLiteral(" order by cdmovim");
    b.entradaInclusao = QStringLiteral("MovimentosEstoque");
    b.inclusaoPelaImagem = true;
    return b;
}

QDialog* InclusaoMovimentoRelBoletoOut()
{
    // The register's dialog saves only in a mode its caption names.
    Frm_DetalhesMov = new TFrm_DetalhesMov;
    Frm_DetalhesMov->setWindowTitle(QStringLiteral("Inclusão de movimentação"));
    return Frm_DetalhesMov;
}

} // namespace

TFrm_RelBoletoOut::TFrm_RelBoletoOut(QWidget* parent)
    : TListaFaturamento(parent), Qr_Boleto(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelBoletoOut"));
    setWindowTitle(QStringLiteral("Outras movimentações por representante por período"));
    Qr_Boleto->setObjectName(QStringLiteral("Qr_Boleto"));
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    RgNfe = NovasOpcoes("RgNfe", QStringLiteral("Imprimir somente boletos com NF-e ?"), simNao, 1);
    RgBoleto = new TGrupoOpcoes(QStringLiteral("Imprimir boletos de devolução ?"), simNao, Panel1);
    RgBoleto->setObjectName(QStringLiteral("RgBoleto"));
    RgBoleto->setItemIndex(0);
    RgBoleto->hide();
    // The movement code under the options, made last so that it comes last in the tab order. It
    // has no key handling of the panel and is checked on leaving it only, through the panel's own
    // exit check: the control the clerk was going to checks nothing while the focus comes back.
    const QRect celula = ProximaCelula(40);
    const int y = celula.y() + 2;
    const QString legenda = QStringLiteral("Código de movimentação ..");
    FiltroCodigoRel movimento = ConferenciaCodigoRel(TipoCodigoRel::Movimento);
    movimento.soAoSair = true;
    Edt_Movim1 = NovoCodigoRel(movimento, BuscaMovimentoRelBoletoOut, "Edt_Movim1", legenda, celula.x(), y, 40, 2,
                               "btnBtnMovim1", "lblDsMovim1", InclusaoMovimentoRelBoletoOut);
    SemTeclas(Edt_Movim1);
    btnBtnMovim1 = BotaoDe(Edt_Movim1);
    lblDsMovim1 = RotuloDe(Edt_Movim1);
    lblDsMovim1->setGeometry(celula.x(), y + 23, celula.width(), 17);
    for (QLabel* l : Panel1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == legenda)
            l->setObjectName(QStringLiteral("lbllocal"));
    MontaQuickRep1();
}

TFrm_RelBoletoOut::~TFrm_RelBoletoOut()
{
    if (Frm_RelBoletoOut == this)
        Frm_RelBoletoOut = nullptr;
}

void TFrm_RelBoletoOut::FormShow()
{
    lblDsMovim1->clear();
    TListaFaturamento::FormShow();
}

void TFrm_RelBoletoOut::MontaConsulta(QString& sql, QVariantMap& parametros) const
{
    QString condicoes = QStringLiteral(" and CABVENDAS.TBOLETO = 'C'");
    AplicaCondicoesRel({{Edt_Movim1, " and CABVENDAS.CDMOVIM = :CDMOVIM", "CDMOVIM"}}, condicoes, parametros);
    CondicoesFaturamento c;
    c.tboleto = false;
    CondicoesVendas(c, condicoes, parametros);
    if (RgNfe->ItemIndex() == 0)
        condicoes += QStringLiteral(" and CABVENDAS.CFOP is not null and CABVENDAS.CFOP <> ''");
    // A movement without a representative is listed too; one whose client is not registered is not.
    sql = QStringLiteral("select CABVENDAS.*, CLIENTES.NOME as CLIENTE, CLIENTES.BAIRES, CLIENTES.CIDRES, CLIENTES.ESTRES,"
                         " CLIENTES.CDRAT from CABVENDAS join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE where 1 = 1")
          + condicoes + QStringLiteral(" order by CABVENDAS.DTVND, CABVENDAS.NBOLETO");
}

QString TFrm_RelBoletoOut::Descricao() const
{
    QString texto;
    if (!Edt_Movim1->text().trimmed().isEmpty())
        texto += QStringLiteral(" Movimento ") + lblDsMovim1->text();
    if (!Edt_CdCom->text().trimmed().isEmpty())
        texto += QStringLiteral(" Representante = ") + LblComis->text() + QLatin1Char(' ');
    // The pieces of the billing family, the period after two blanks.
    QString resto = DescricaoFaturamento({{Edt_Usuario, "Usuário = ", "  "},
                                          {Edt_clienteini, "Cliente = "},
                                          {Edt_EstEntr, "Estado = "},
                                          {Edt_CidEntr, "Cidade = "},
                                          {Edt_BaiEntr, "Bairro = "},
                                          {Edt_CdRat, "Ramo de atividade = "}},
                                         Dtp_Data1->date(), Dtp_Data2->date());
    resto.insert(resto.lastIndexOf(QStringLiteral("Periodo ")), QStringLiteral("  "));
    return texto + resto;
}

void TFrm_RelBoletoOut::TFrame11TbListarClick()
{
    QString sql;
    QVariantMap parametros;
    MontaConsulta(sql, parametros);
    ListaDocumentos(*Qr_Boleto, sql, parametros, QStringLiteral("Outras movimentações"), Descricao(), QuickRep1);
}

void TFrm_RelBoletoOut::MontaQuickRep1()
{
    QuickRep1.documentTitle = QStringLiteral("Outras movimentações");
    report::Band& cab = CabecalhoLista(QuickRep1, 124);
    cab.addHLine(0, 74);
    for (auto [texto, x, y] : {std::tuple{"Data", 0, 80}, {"Nº Boleto", 90, 80}, {"N.F", 190, 80}, {"NF-e", 260, 80},
                               {"CFOP", 330, 80}, {"Cliente", 420, 80}, {"Representante", 650, 80}, {"Valor da", 860, 80},
                               {"Movimentação", 860, 100}})
        cab.addLabel(QString::fromUtf8(texto), x, y).bold().fontSize(14);
    cab.addHLine(0, 120);

    report::Band& linha = QuickRep1.detail(*Qr_Boleto, 18);
    linha.name = QStringLiteral("bandavendas");
    linha.addField(QStringLiteral("DTVND"), 0, 0, 86);
    linha.addField(QStringLiteral("NBOLETO"), 90, 0, 96);
    linha.addField(QStringLiteral("NF"), 190, 0, 66);
    linha.addField(QStringLiteral("NFE"), 260, 0, 66);
    linha.addField(QStringLiteral("CFOP"), 330, 0, 86);
    linha.addField(QStringLiteral("CLIENTE"), 420, 0, 226);
    report::Label* lblvend = &linha.addLabel(QString(), 650, 0, 206);
    linha.addField(QStringLiteral("TOTBOLETO"), 860, 0, 130).format(QStringLiteral(",0.00")).alignRight();
    linha.beforePrint = [this, lblvend](report::Band&, bool&) {
        lblvend->setText(BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), DmQuiroval->DbQuiroval,
                                    Qr_Boleto->fieldByName(QStringLiteral("CDCOM")).asString()));
        somas_.Venda(Qr_Boleto->fieldByName(QStringLiteral("TOTBOLETO")).asFloat());
    };

    report::Band& rodape = QuickRep1.main().footer(30);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.frame.top = rodape.frame.bottom = true;
    TotaisLista(rodape, "Número de movimentações :", "Média de movimentações R$", "Total R$", 990);
}
