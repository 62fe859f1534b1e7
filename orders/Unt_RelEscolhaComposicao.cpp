/*
 * Prints the current assembly order in one of two ways. The supplies summary goes through a work
 * table: the user's old rows are deleted, the order's materials are written under the user's name,
 * the transaction is committed, and Qr_Relatorio groups the rows for QuickRep2. The assembly sheet
 * instead opens the group chooser, whose confirmation calls ImprimeGruposOrdem. Both read the
 * order from the row on which the shared Qr_CabOrdemServico stands, so that query must not move
 * while the form is open.
 */
#include "orders/Unt_RelEscolhaComposicao.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "orders/OrdemMontagem.h"
#include "orders/RelInsumosOrdem.h"
#include "orders/Unt_RelSemDadosOrdemServico.h"
#include "platform/Dialogs.h"
#include "products/EscolhaLocal.h"
#include "registers/FuncBase.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// The chooser's Ok in the "Ordem" context: the marked groups' items of the current assembly order on
// the assembly sheet, previewed over the chooser.
bool ImprimeGruposOrdem(TFrm_EscolhaLocal& escolha)
{
    Query* ordens = DmQuiroval ? DmQuiroval->Qr_CabOrdemServico : nullptr;
    if (!ordens || !ordens->active() || ordens->recNo() < 0) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    QStringList grupos;
    // The group code is taken from the first three characters of the chooser's entry; trimming
    // lets shorter codes match without their padding.
    for (const QString& e : escolha.EntradasMarcadas())
        grupos << e.left(3).trimmed();
    // This must stay ahead of AbreItens, which builds an SQL "in (...)" list from the groups and
    // needs at least one.
    if (grupos.isEmpty()) {
        AvisoUsuario(QStringLiteral("Você não definiu nenhum grupo."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    const int ordem = static_cast<int>(ordens->fieldByName(QStringLiteral("ORDEM")).asInteger());
    protegido([&] {
        // The sheet and its query live inside this block and are freed when it ends, also when
        // opening or previewing throws.
        TFrm_RelSemDadosOrdemServico folha;
        folha.AbreItens(ordem, grupos);
        folha.LblOrdem->setText(QStringLiteral("Ordem de Montagem nº ") + QString::number(ordem));
        folha.QrLblEmpresa->setText(Frm_principal->NomeEmpresa);
        folha.LblPedidos->setText(QStringLiteral("PEDIDOS DESTA ORDEM:  ")
                                  + ordens->fieldByName(QStringLiteral("PEDIDOS")).asString());
        folha.QRMemo1->setText(ordens->fieldByName(QStringLiteral("OBSMONTADOR")).asString());
        folha.QuickRep1.preview(&escolha);
    });
    return true;
}

} // namespace

// DmQuiroval is dereferenced in the initializer list, so the data module must exist before this
// form is created.
TFrm_RelEscolhaComposicao::TFrm_RelEscolhaComposicao(QWidget* parent)
    : QDialog(parent), Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelEscolhaComposicao"));
    new TGuardaJanela(this);
    RgImprime = new TRadioGroup(QStringLiteral("Imprime"),
                                 {QStringLiteral("Encarregado (Soma dos insumos dos pedidos)"), QStringLiteral("Ordem de montagem")},
                                 this);
    RgImprime->setObjectName(QStringLiteral("RgImprime"));
    RgImprime->setGeometry(8, 8, 330, 80);
    RgImprime->setItemIndex(-1);
    spdImprimir = new QPushButton(QStringLiteral("&Listar"), this);
    spdImprimir->setObjectName(QStringLiteral("spdImprimir"));
    spdImprimir->setGeometry(8, 96, 100, 28);
    spdSair = new QPushButton(QStringLiteral("&Sair"), this);
    spdSair->setObjectName(QStringLiteral("spdSair"));
    spdSair->setGeometry(238, 96, 100, 28);
    for (QPushButton* b : {spdImprimir, spdSair})
        b->setAutoDefault(false);
    connect(spdImprimir, &QPushButton::clicked, this, [this] { spdImprimirClick(); });
    connect(spdSair, &QPushButton::clicked, this, [this] { close(); });
    // However the form closes, its work rows were already deleted; the transaction commits.
    connect(this, &QDialog::finished, this, [this] {
        // The report query is closed before the commit, so it is no longer reading in the
        // transaction that ends.
        Qr_Relatorio->close();
        if (DmQuiroval)
            GravaTransacao(DmQuiroval->IBTransactionQuiroval);
    });
    setWindowTitle(QStringLiteral("Impressão da ordem de montagem"));
    setFixedSize(346, 132);
    MontaRelatorio();
}

TFrm_RelEscolhaComposicao::~TFrm_RelEscolhaComposicao() = default;

QString TFrm_RelEscolhaComposicao::usuario() const
{
    return DmQuiroval ? DmQuiroval->UsuarioLogado : QString();
}

void TFrm_RelEscolhaComposicao::MontaRelatorio()
{
    // The labels belong to the report's bands; the members only point at them so that
    // spdImprimirClick can set their texts before the preview. The detail line is bound to
    // Qr_Relatorio here, although its SQL is set at listing time.
    report::Band& cab = CabecalhoInsumosOrdem(QuickRep2, QStringLiteral("INSUMOS"), 150, LblEmpresa);
    LblOrdem = &cab.addLabel(QString(), 0, 38);
    LblOrdem->bold();
    cab.addLabel(QStringLiteral("Obs"), 0, 58);
    QRMemo1 = &cab.addMemo(QString(), 40, 58, 420, 30);
    cab.addLabel(QStringLiteral("ATENÇÃO:"), 0, 92).bold();
    LblPedidos = &cab.addLabel(QString(), 80, 92);
    TitulosInsumosOrdem(cab, 116);
    LinhaInsumosOrdem(QuickRep2, *Qr_Relatorio);
}

void TFrm_RelEscolhaComposicao::spdImprimirClick()
{
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    const QString quem = usuario();
    try {
        // Rows left from an earlier listing must go first: the report sums all rows of this user,
        // so leftovers of 5 would turn a need of 10 into 15.
        LimpaInsumosUsuario(t, quem);
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        return;
    }
    // Committed before the choice is looked at, so the deletion stands whichever branch follows.
    if (!GravaTransacao(t))
        return;
    if (RgImprime->ItemIndex() == 1) {
        if (Frm_principal)
            Frm_principal->ContextoMenu = QStringLiteral("Ordem");
        if (LblEmpresa && Frm_principal)
            LblEmpresa->setText(Frm_principal->NomeEmpresa);
        auto* escolha = Frm_EscolhaLocal = new TFrm_EscolhaLocal(this);
        // Set before the chooser is shown, because its confirmation is what prints; this branch
        // does nothing more after the chooser closes.
        escolha->AoConfirmar = ImprimeGruposOrdem;
        ui::modal(escolha);
        delete escolha;
        return;
    }
    // With no option chosen the index is -1, and the click ends here having only cleared the work
    // rows.
    if (RgImprime->ItemIndex() != 0)
        return;
    Query& ordens = *DmQuiroval->Qr_CabOrdemServico;
    if (!ordens.active() || ordens.recNo() < 0) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    const int ordem = static_cast<int>(ordens.fieldByName(QStringLiteral("ORDEM")).asInteger());
    const QString loja = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    int itens = 0;
    try {
        // Runs in the same transaction as the deletion; an exception rolls back whatever part of
        // the sum was already written.
        itens = SomaInsumosDaOrdem(t, quem, ordem);
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        return;
    }
    if (itens == 0) {
        AvisoUsuario(QStringLiteral("Arquivo Vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    LblOrdem->setText(QStringLiteral("Ordem de Montagem nº ") + QString::number(ordem));
    if (!GravaTransacao(t))
        return;
    // protegido keeps an exception from leaving the block, so the flag starts false: after a
    // failed open the code takes the no-data path instead of previewing.
    bool temLinhas = false;
    protegido([&] {
        Query& q = *Qr_Relatorio;
        q.close();
        // One line per material: work rows of 2 and 3 for the same CDMRC print as 5. The joins are
        // inner, so a material without a stock row matching the join for this store drops out, and
        // the result can be empty although itens was above zero.
        q.setSql(QStringLiteral("select T.CDMRC, MERCAD.DESCRMERC, sum(T.QTDE) as QTDE, MERLOJ.SDATEST from TEMPENCARREGADO T "
                                "join MERCAD on MERCAD.CDMRC = T.CDMRC join MERLOJ on ")
                 + JuncaoEstoqueInsumo(QStringLiteral("T.CDMRC"), QStringLiteral(":LOJA"))
                 + QStringLiteral(" where T.USUARIO = :USUARIO group by T.CDMRC, MERCAD.DESCRMERC, MERLOJ.SDATEST "
                                  "order by T.CDMRC, MERCAD.DESCRMERC"));
        q.setParam(QStringLiteral("LOJA"), loja);
        q.setParam(QStringLiteral("USUARIO"), quem);
        q.open();
        temLinhas = !q.isEmpty();
    });
    if (!temLinhas) {
        AvisoUsuario(QStringLiteral("Relatório sem dados."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    QRMemo1->setText(ordens.fieldByName(QStringLiteral("OBS")).asString());
    LblEmpresa->setText(Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString());
    LblPedidos->setText(QStringLiteral("PEDIDOS DESTA ORDEM:  ") + ordens.fieldByName(QStringLiteral("PEDIDOS")).asString());
    protegido([&] { QuickRep2.preview(this); });
    // The preview reads from this query, so it is closed only afterwards, and before its work rows
    // are deleted.
    Qr_Relatorio->close();
    try {
        LimpaInsumosUsuario(t, quem);
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        return;
    }
    GravaTransacao(t);
    // Only a completed listing closes the form; the early returns leave it open for another
    // choice.
    close();
}

void AbreRelEscolhaComposicao()
{
    auto* f = new TFrm_RelEscolhaComposicao;
    ui::modal(f);
    delete f;
}
