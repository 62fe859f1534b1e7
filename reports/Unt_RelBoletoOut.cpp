#include "reports/Unt_RelBoletoOut.h"

#include "core/DTMQUIROVAL.h"
#include "core/FiltroRelatorio.h"
#include "core/GrupoRadio.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "stock/TelaMov.h"

#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>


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
    OpcoesNfe(RgNfe, RgBoleto);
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
    const QString movimento = Edt_Movim1->text().trimmed().isEmpty() ? QString() : QStringLiteral(" Movimento ") + lblDsMovim1->text();
    return movimento + DescricaoDocumentos(" Representante = ", true);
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
    // The movement's own representative.
    LayoutDocumentos(QuickRep1, *Qr_Boleto,
                     {{"Data", "DTVND", 0, 86},
                      {"Nº Boleto", "NBOLETO", 90, 96},
                      {"N.F", "NF", 190, 66},
                      {"NF-e", "NFE", 260, 66},
                      {"CFOP", "CFOP", 330, 86},
                      {"Cliente", "CLIENTE", 420, 226},
                      {"Representante", nullptr, 650, 206},
                      {"Valor da", "TOTBOLETO", 850, 130, "Movimentação"}},
                     [this] {
                         return BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"),
                                           DmQuiroval->DbQuiroval, Qr_Boleto->fieldByName(QStringLiteral("CDCOM")).asString());
                     },
                     "Número de movimentações :", "Média de movimentações R$");
}
