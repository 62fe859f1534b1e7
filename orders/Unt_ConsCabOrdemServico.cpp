/*
 * Lists the current store's assembly orders and runs the alter, delete and print actions on the
 * row the cursor stands on. The situation group drives the loading: its choice becomes a STATUS
 * letter, RgSituacaoClick builds the SQL from it and reopens Qr_Lista, and a column search repeats
 * the same filter with another order. Qr_Lista is the data module's shared query, so showEvent
 * puts the list's own text in it before the base class works with it, and closeEvent closes it
 * again. A deletion goes through TOrdemMontagem and is committed before the list is read again.
 */
#include "orders/Unt_ConsCabOrdemServico.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "orders/OrdemMontagem.h"
#include "orders/Unt_CabOrdemServico.h"
#include "orders/Unt_RelEscolhaComposicao.h"
#include "platform/Dialogs.h"
#include "registers/FuncBase.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTableView>

TFrm_ConsCabOrdemServico* Frm_ConsCabOrdemServico = nullptr;

namespace {

// Ends in a blank because each caller appends its own "where". The left join keeps an order in the
// list even when its store has no row in LOJA.
const QString kSelectOrdensServico = QStringLiteral(
    "select CABORDEMSERVICO.*, LOJA.FANTASIA from CABORDEMSERVICO left join LOJA on LOJA.CDLOJA = CABORDEMSERVICO.CDLOJA ");

QString LojaOrdensServico()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QString UsuarioOrdensServico()
{
    return Frm_principal ? Frm_principal->UsuarioAtual() : QString();
}

} // namespace

TFrm_ConsCabOrdemServico::TFrm_ConsCabOrdemServico(QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_CabOrdemServico, parent)
{
    setObjectName(QStringLiteral("Frm_ConsCabOrdemServico"));
    Tabela = QStringLiteral("CABORDEMSERVICO");
    CampoChave = QStringLiteral("ORDEM");
    CampoDescricao = QStringLiteral("ORDEM");
    TituloBarra = QStringLiteral("Ordem de montagem ");
    auto col = [](const char* campo, const char* titulo) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo)};
    };
    Colunas = {col("ORDEM", "Ordem"),         col("PEDIDOS", "Pedidos desta ordem"), col("DTORDEM", "Data"),
               col("USUARIOCAD", "Cadastrado Por"), col("DATACAD", "Em"),             col("USUARIOALT", "Alterado Por"),
               col("DATAALT", "Em"),          col("STATUS", "Status")};
    GridTop = 126;
    GridAltura = 457;
    TextoAjuda = QStringLiteral("O atendimento parcial dá baixa na matéria prima (e, se escolhido, cria os produtos) pela "
                                "quantidade parcial digitada.\rO atendimento final cria os produtos do saldo e finaliza a ordem.");
    // The text is built from the situation in showEvent and RgSituacaoClick instead of being fixed
    // here.
    SqlLista.clear();

    RgSituacao = new TRadioGroup(QStringLiteral("Situação das Ordens de Montagem"),
                                  {QStringLiteral("Pendentes"), QStringLiteral("Atendidos"), QStringLiteral("Todos")}, this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    // Below the bar: the group's title drawn on the bar's colour would stand half under its edge.
    RgSituacao->setGeometry(1, 76, 420, 46);
    RgSituacao->EmLinha();
    RgSituacao->setItemIndex(0);
    // Connected after the first choice is set, so building the window loads nothing; the first
    // load comes from showEvent.
    for (QRadioButton* b : RgSituacao->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RgSituacaoClick(); });
    TFrameBase1->TbIncluir->hide();
    resize(922, 618);
}

TFrm_ConsCabOrdemServico::~TFrm_ConsCabOrdemServico()
{
    // Cleared only when it still points here, so destroying an older list does not drop the
    // pointer to a newer one.
    if (Frm_ConsCabOrdemServico == this)
        Frm_ConsCabOrdemServico = nullptr;
}

void TFrm_ConsCabOrdemServico::showEvent(QShowEvent* event)
{
    // Qt can send a show event more than once, so the set-up runs on the first only. The flag is
    // raised before the base call, so a nested show event would not repeat it.
    const bool primeira = !iniciada_;
    iniciada_ = true;
    if (primeira) {
        // Never the shared query's last text: the list's own filter.
        Qr_Lista->close();
        // "1 = 0" matches no row: the query has the list's columns for the base class without
        // reading the orders twice. RgSituacaoClick below does the real load.
        Qr_Lista->setSql(kSelectOrdensServico + QStringLiteral("where CABORDEMSERVICO.CDLOJA = :LOJA and 1 = 0"));
        Qr_Lista->setParam(QStringLiteral("LOJA"), LojaOrdensServico());
    }
    TListaCadastro::showEvent(event);
    if (primeira) {
        // Hidden again after the base's showEvent, so the button stays out whatever that did with
        // the bar.
        TFrameBase1->TbIncluir->hide();
        RgSituacaoClick();
    }
}

void TFrm_ConsCabOrdemServico::closeEvent(QCloseEvent* event)
{
    TListaCadastro::closeEvent(event);
    // Both queries belong to the data module and outlive this window, so they are closed here. The
    // module itself is tested first.
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_CabOrdemServico, DmQuiroval->Qr_MercOrdemServico})
            if (q)
                q->close();
}

// The STATUS letter of the choice. An empty result means no filter, and callers must then leave
// out both the condition and its parameter.
QString TFrm_ConsCabOrdemServico::situacao() const
{
    switch (RgSituacao->ItemIndex()) {
    case 0: return QStringLiteral("P");
    case 1: return QStringLiteral("A");
    default: return QString();
    }
}

// The number of the current order, or 0 when the query is closed, has no current row or lacks the
// field.
int TFrm_ConsCabOrdemServico::OrdemAtual() const
{
    if (!Qr_Lista->active() || Qr_Lista->recNo() < 0)
        return 0;
    const Field* f = Qr_Lista->findField(QStringLiteral("ORDEM"));
    return f ? static_cast<int>(f->asInteger()) : 0;
}

void TFrm_ConsCabOrdemServico::RgSituacaoClick()
{
    const QString s = situacao();
    QString sql = kSelectOrdensServico + QStringLiteral("where CABORDEMSERVICO.CDLOJA = :LOJA");
    if (!s.isEmpty())
        sql += QStringLiteral(" and CABORDEMSERVICO.STATUS = :STATUS");
    sql += QStringLiteral(" order by CABORDEMSERVICO.ORDEM");
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(sql);
        Qr_Lista->setParam(QStringLiteral("LOJA"), LojaOrdensServico());
        // Bound under the same test that added the marker to the text, so the two stay in step.
        if (!s.isEmpty())
            Qr_Lista->setParam(QStringLiteral("STATUS"), s);
        Qr_Lista->open();
        Qr_Lista->first();
    });
    Dbg_Grid->setFocus();
}

// The order is searched among the filtered rows only: one that went from P to A while "Pendentes"
// is chosen is no longer there to be found.
void TFrm_ConsCabOrdemServico::PosicionaOrdem(int ordem)
{
    RgSituacaoClick();
    protegido([&] { Qr_Lista->locate(QStringLiteral("ORDEM"), ordem); });
}

// Qualified because the query joins LOJA, and a column name found in both tables, such as CDLOJA,
// would be ambiguous.
QString TFrm_ConsCabOrdemServico::ColunaPesquisa(int coluna) const
{
    return QStringLiteral("CABORDEMSERVICO.") + TListaCadastro::ColunaPesquisa(coluna);
}

// The same rows as RgSituacaoClick, ordered by the searched column. The pieces left in the main
// window keep :LOJA and :STATUS as markers; the values are bound only to Qr_Lista here. There is
// no protegido in this method, so a database error goes on to the caller.
void TFrm_ConsCabOrdemServico::PreparaPesquisa(const QString& campo)
{
    const QString s = situacao();
    QString condicao = QStringLiteral("where CABORDEMSERVICO.CDLOJA = :LOJA");
    if (!s.isEmpty())
        condicao += QStringLiteral(" and CABORDEMSERVICO.STATUS = :STATUS");
    const QString ordem = QStringLiteral("order by ") + campo;
    const QString tabelas = QStringLiteral("CABORDEMSERVICO left join LOJA on LOJA.CDLOJA = CABORDEMSERVICO.CDLOJA");
    if (Frm_principal) {
        Frm_principal->TabelaPesquisa = tabelas;
        Frm_principal->CondicaoPesquisa = condicao;
        Frm_principal->CamposPesquisa = QStringLiteral("CABORDEMSERVICO.*, LOJA.FANTASIA");
        Frm_principal->OrdemPesquisa = ordem;
    }
    Qr_Lista->close();
    Qr_Lista->setSql(kSelectOrdensServico + condicao + QLatin1Char(' ') + ordem);
    Qr_Lista->setParam(QStringLiteral("LOJA"), LojaOrdensServico());
    if (!s.isEmpty())
        Qr_Lista->setParam(QStringLiteral("STATUS"), s);
    Qr_Lista->open();
    Qr_Lista->first();
}

QColor TFrm_ConsCabOrdemServico::CorTextoLinha(int linha) const
{
    const Field* s = Qr_Lista->active() ? Qr_Lista->findField(QStringLiteral("STATUS")) : nullptr;
    if (!s)
        return {};
    // Reads the row being painted, not the current one, so the cursor does not move. Trimmed
    // because a fixed-width column comes padded with blanks.
    const QString status = dbvalue::toString(Qr_Lista->valueAt(linha, s->index())).trimmed();
    if (status == QLatin1String("P"))
        return QColor(Qt::red);
    if (status == QLatin1String("A"))
        return QColor(0, 0, 0x80);
    return {};
}

void TFrm_ConsCabOrdemServico::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    // Noted before the window opens, because a reload during the edit can move the cursor.
    const int ordem = OrdemAtual();
    TFrm_CabOrdemServico::RecarregaLista = [this](int o) { PosicionaOrdem(o); };
    AbreCabOrdemServico();
    // The callback captures this list, so it is cleared as soon as the window returns; left set,
    // it could be called after the list is gone.
    TFrm_CabOrdemServico::RecarregaLista = nullptr;
    PosicionaOrdem(ordem);
}

// Refuses a served order before asking anything. A failure in the rule rolls the transaction back,
// and a failed commit also returns early, so the list is reloaded only after the deletion is
// stored.
void TFrm_ConsCabOrdemServico::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    if (Qr_Lista->fieldByName(QStringLiteral("STATUS")).asString().trimmed() == QLatin1String("A")) {
        AvisoUsuario(TOrdemMontagem::MensagemJaAtendida(), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    const int ordem = OrdemAtual();
    if (!AvisoUsuario(QStringLiteral("Deseja excluir a ordem de montagem nº : ") + QString::number(ordem) + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    try {
        TOrdemMontagem(t, UsuarioOrdensServico()).ExcluiOrdem(ordem);
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        return;
    }
    if (!GravaTransacao(t))
        return;
    RgSituacaoClick();
    // The item query may still hold rows read before the deletion, so it is read again.
    if (DmQuiroval->Qr_MercOrdemServico) {
        Query& itens = *DmQuiroval->Qr_MercOrdemServico;
        protegido([&] {
            itens.close();
            itens.open();
        });
    }
}

void TFrm_ConsCabOrdemServico::TFrameBase1TbListarClick()
{
    if (ListaVazia())
        return;
    if (Frm_principal)
        Frm_principal->ContextoMenu = QStringLiteral("Ordem");
    AbreRelEscolhaComposicao();
}

void AbreConsCabOrdemServico()
{
    // The global is set before the modal call, and the destructor clears it when the list goes.
    auto* lista = Frm_ConsCabOrdemServico = new TFrm_ConsCabOrdemServico;
    lista->setWindowTitle(QStringLiteral("Ordem de montagem da empresa:  ")
                          + (Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString()));
    ui::modal(lista);   // the list frees itself when it closes
}
