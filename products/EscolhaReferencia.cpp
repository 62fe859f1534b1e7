/*
 * Turns a product reference into one product for each pair of marked colour and size, with a stock
 * row in each marked store. GeraProdutosDaReferencia shows three check-list windows in turn: the
 * first two hand over their marks when accepted, and the third takes both lists and does the
 * writing from its own Ok. They share TEscolhaReferencia, which fills the list on the first show
 * through Preenche and lets AoConfirmar decide whether Ok may close. The inserts of a run go
 * through one transaction, which the third window commits or undoes as a whole.
 */
#include "products/EscolhaReferencia.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "platform/Dialogs.h"
#include "products/EscolhaLocal.h"
#include "products/Mercad.h"
#include "products/TelaRef.h"

#include <QDate>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include <algorithm>

// GeraProdutosDaReferencia sets each of these pointers; the window's destructor sets it back to
// null, since the window deletes itself on close.
TFrm_EscolhaCor* Frm_EscolhaCor = nullptr;
TFrm_EscolhaTam* Frm_EscolhaTam = nullptr;
TFrm_EscolhaLocal1* Frm_EscolhaLocal1 = nullptr;

namespace {

// Code and description are stored in the item beside its text, so Marcadas need not parse the row
// and the separators are for display only.
constexpr int kCodigoEscolha = Qt::UserRole;
constexpr int kDescricaoEscolha = Qt::UserRole + 1;

} // namespace

TEscolhaReferencia::TEscolhaReferencia(const char* nome, const char* nomeLista, const QString& pergunta, QWidget* parent)
    : QDialog(parent), pergunta_(pergunta)
{
    setObjectName(QString::fromLatin1(nome));
    // Qt deletes the window once it closes, so it must be created with new and its marks read
    // before that.
    setAttribute(Qt::WA_DeleteOnClose);
    MontaJanelaEscolha(this, LblTitulo, Lista, nomeLista, TFrame21);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TEscolhaReferencia::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TEscolhaReferencia::TFrame21_SairGrpClick);
}

void TEscolhaReferencia::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    // Filling waits for the first show, because a virtual call from the base constructor would not
    // reach the derived Preenche.
    protegido([this] { Preenche(); });
}

void TEscolhaReferencia::Adiciona(const QString& codigo, const QString& separador, const QString& descricao, bool marcada)
{
    auto* item = new QListWidgetItem(codigo + separador + descricao, Lista);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    item->setData(kCodigoEscolha, codigo);
    item->setData(kDescricaoEscolha, descricao);
}

QList<EscolhaMarcada> TEscolhaReferencia::Marcadas() const
{
    QList<EscolhaMarcada> marcadas;
    for (int i = 0; i < Lista->count(); ++i) {
        const QListWidgetItem* item = Lista->item(i);
        if (item->checkState() == Qt::Checked)
            marcadas.append({item->data(kCodigoEscolha).toString(), item->data(kDescricaoEscolha).toString()});
    }
    return marcadas;
}

void TEscolhaReferencia::TFrame21Btn_SalvarClick()
{
    // A refusal keeps the window and its ticks for another try, with confirmado_ not yet set.
    if (!AoConfirmar())
        return;
    confirmado_ = true;
    accept();
}

void TEscolhaReferencia::TFrame21_SairGrpClick()
{
    if (!AvisoUsuario(pergunta_, QStringLiteral("SN"), QStringLiteral("P")))
        return;
    confirmado_ = false;
    QDialog::reject();
}

void TEscolhaReferencia::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves as Sair does, with its question.
    if (event->key() == Qt::Key_Escape) {
        TFrame21_SairGrpClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ------------------------------------------------------------------ colours and sizes

TFrm_EscolhaCor::TFrm_EscolhaCor(QWidget* parent)
    : TEscolhaReferencia("Frm_EscolhaCor", "ChkCor", QString::fromUtf8("Deseja sair sem gravar as cores desta referência ?"), parent)
{
    ChkCor = Lista;
}

TFrm_EscolhaCor::~TFrm_EscolhaCor()
{
    if (Frm_EscolhaCor == this)
        Frm_EscolhaCor = nullptr;
}

void TFrm_EscolhaCor::Preenche()
{
    LblTitulo->setText(QString::fromUtf8("Assinale as cores desta referência."));
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // Listed by name for the user; the generation sorts the marks again by code.
    q.setSql(QStringLiteral("select CDCOR, DESCRCOR from COR order by DESCRCOR"));
    for (q.open(); !q.eof(); q.next())
        Adiciona(q.field(0).asString(), QStringLiteral("    "), q.field(1).asString(), false);
}

TFrm_EscolhaTam::TFrm_EscolhaTam(QWidget* parent)
    : TEscolhaReferencia("Frm_EscolhaTam", "ChkTam", QString::fromUtf8("Deseja sair sem gravar os tamanhos desta referência ?"), parent)
{
    ChkTam = Lista;
}

TFrm_EscolhaTam::~TFrm_EscolhaTam()
{
    if (Frm_EscolhaTam == this)
        Frm_EscolhaTam = nullptr;
}

void TFrm_EscolhaTam::Preenche()
{
    LblTitulo->setText(QString::fromUtf8("Assinale os tamanhos desta referência."));
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    q.setSql(QStringLiteral("select CDTAM, DESCRTAM from TAMANHO order by CDTAM"));
    for (q.open(); !q.eof(); q.next())
        Adiciona(q.field(0).asString(), QStringLiteral("     "), q.field(1).asString(), false);
}

// ------------------------------------------------------------------ stores and the generation

TFrm_EscolhaLocal1::TFrm_EscolhaLocal1(const TFrm_DetalhesRef& referencia, QList<EscolhaMarcada> cores,
                                       QList<EscolhaMarcada> tamanhos, QWidget* parent)
    : TEscolhaReferencia("Frm_EscolhaLocal1", "ChkLojas", QStringLiteral("Deseja sair sem gravar este produto nos Empresas ?"), parent),
      referencia_(referencia), cores_(std::move(cores)), tamanhos_(std::move(tamanhos))
{
    ChkLojas = Lista;
}

TFrm_EscolhaLocal1::~TFrm_EscolhaLocal1()
{
    if (Frm_EscolhaLocal1 == this)
        Frm_EscolhaLocal1 = nullptr;
}

void TFrm_EscolhaLocal1::Preenche()
{
    LblTitulo->setText(QStringLiteral("Assinale as empresas que irão trabalhar com este Produto."));
    bool todas = false;
    // The range expression runs once, before the first row, so todas already holds the store
    // parameter when Adiciona uses it.
    for (const LojaDeProduto& loja : LojasDeProduto(&todas))
        Adiciona(loja.codigo, QStringLiteral(" "), loja.razao, todas);
}

// Generates and commits in one step. An exception or a failed commit empties gerados_, so that it
// does not list codes of products that were not saved, and returns false to keep the window open.
bool TFrm_EscolhaLocal1::AoConfirmar()
{
    QStringList lojas;
    for (const EscolhaMarcada& m : Marcadas())
        lojas << m.codigo;
    TFrm_principal& p = *Frm_principal;
    try {
        gerados_ = GeraProdutosReferencia(DmQuiroval->IBTransactionQuiroval, referencia_, cores_, tamanhos_, lojas);
    } catch (const std::exception& e) {
        // The run's products and the advance of the counter are undone; Ok may be pressed again.
        gerados_.clear();
        p.CancelaEVoltaBanco();
        TrataErro(e);
        return false;
    }
    if (!p.GravaBanco()) {
        gerados_.clear();
        return false;
    }
    return true;
}

// Writes the rows without committing; the caller must commit or roll back. Two colours, three
// sizes and two stores give 6 MERCAD, 6 IMPOSTOMERC and 12 MERLOJ rows. The lists are taken by
// value because they are sorted here, and the returned codes follow the order of creation.
QStringList GeraProdutosReferencia(Transaction& transacao, const TFrm_DetalhesRef& referencia, QList<EscolhaMarcada> cores,
                                   QList<EscolhaMarcada> tamanhos, const QStringList& lojas)
{
    // Codes compare as text, so "10" comes before "2". The sort fixes the order in which new
    // product codes are handed out, whatever order the windows listed.
    const auto porCodigo = [](const EscolhaMarcada& a, const EscolhaMarcada& b) { return a.codigo < b.codigo; };
    std::stable_sort(cores.begin(), cores.end(), porCodigo);
    std::stable_sort(tamanhos.begin(), tamanhos.end(), porCodigo);
    // Returns before NovoCodigoProduto is called, so no code is used up. A colour or size window
    // left without Ok ends up here too. An empty store list does not stop the run: it gives
    // products without MERLOJ rows.
    if (cores.isEmpty() || tamanhos.isEmpty())
        return {};

    // The reference's own columns become the product's, but for those a product does not have.
    ColunasReferencia produto;
    for (const auto& v : referencia.ValoresReferencia()) {
        if (v.first == QLatin1String("DESCRREF") || v.first == QLatin1String("OBS") || v.first == QLatin1String("CDSET"))
            continue;
        if (v.first == QLatin1String("CDMRCREDUZIDO")) {
            const QString reduzido = v.second.toString();
            // An empty short code is kept empty and not filled with zeros.
            produto.append({v.first, reduzido.isEmpty() ? reduzido : CompletaStr(reduzido, QStringLiteral("0"), QStringLiteral("F"), 5)});
            continue;
        }
        produto.append(v);
    }
    // Read once, so that the rows of a run carry the same date even across midnight.
    const QDate hoje = QDate::currentDate();
    produto.append({QStringLiteral("STATUS"), QStringLiteral("A")});
    produto.append({QStringLiteral("DATACAD"), hoje});
    // CDMRC and DESCRMERC differ for each product, so their values are passed at each insert while
    // the rest is shared.
    const QStringList colunasProduto = QStringList{QStringLiteral("CDMRC"), QStringLiteral("DESCRMERC")} + ColunasReferenciaDe(produto);

    ColunasReferencia imposto;
    // CDCOR and CDTAM are dropped because each product brings its own; if kept, they would stand
    // twice in the column list.
    for (const auto& v : referencia.ValoresImposto())
        if (v.first != QLatin1String("CUSTOSUBST") && v.first != QLatin1String("CONFINS") && v.first != QLatin1String("PIS")
            && v.first != QLatin1String("CODBARRAS") && v.first != QLatin1String("CDCOR") && v.first != QLatin1String("CDTAM"))
            imposto.append(v);
    const QStringList colunasImposto =
        QStringList{QStringLiteral("CDMRC"), QStringLiteral("CDCOR"), QStringLiteral("CDTAM")} + ColunasReferenciaDe(imposto);

    ColunasReferencia estoque = {
        {QStringLiteral("STATUS"), QStringLiteral("A")}, {QStringLiteral("USUARIO"), Frm_principal->UsuarioAtual()},
        {QStringLiteral("DTINPER"), hoje}, {QStringLiteral("DTSLIN"), hoje}, {QStringLiteral("ULTATUAL"), hoje}};
    for (const char* c : {"CMPPER", "CRTPER", "DEVFOR", "DEVPER", "ESTFISICO", "ESTMAX", "ESTMIN", "PEDCLIE", "PEDFORN", "PRBASEANT",
                          "PRBASEVND", "SDATEST", "SDINEST", "QTFABRIC", "VNDPER", "TPMDREP", "TRCPER", "PRECOMEDIO"})
        estoque.append({QString::fromLatin1(c), 0});
    // Named with a null value, so a default of the column does not apply.
    for (const char* c : {"DTBALANCO", "DTULTRJ", "DTULVND", "DUAJINV", "MARCA"})
        estoque.append({QString::fromLatin1(c), QVariant()});
    const QStringList colunasEstoque = QStringList{QStringLiteral("CDMRC"), QStringLiteral("LOJA")} + ColunasReferenciaDe(estoque);

    const QString descricao = referencia.Edt_Desc->text().trimmed();
    QStringList gerados;
    for (const EscolhaMarcada& cor : cores)
        for (const EscolhaMarcada& tamanho : tamanhos) {
            // One code for each pair. The sizes vary fastest, so the sizes of one colour get their
            // codes one after the other.
            const QString codigo = NovoCodigoProduto(transacao);
            // The cut falls on the end, where the size stands: a description of 40 characters and
            // a colour of 12 take 58 with " COR: ", so just " T" of the size part remains. Such
            // products differ by CDMRC and CDTAM, not by name.
            const QString nome = (descricao + QStringLiteral(" COR: ") + cor.descricao + QStringLiteral(" TAM: ") + tamanho.descricao).left(60);
            GravaColunasReferencia(transacao, insertStatement(QStringLiteral("MERCAD"), colunasProduto), produto,
                                   {{QStringLiteral("CDMRC"), codigo}, {QStringLiteral("DESCRMERC"), nome}});
            GravaColunasReferencia(transacao, insertStatement(QStringLiteral("IMPOSTOMERC"), colunasImposto), imposto,
                                   {{QStringLiteral("CDMRC"), codigo}, {QStringLiteral("CDCOR"), cor.codigo},
                                    {QStringLiteral("CDTAM"), tamanho.codigo}});
            for (const QString& loja : lojas)
                GravaColunasReferencia(transacao, insertStatement(QStringLiteral("MERLOJ"), colunasEstoque), estoque,
                                       {{QStringLiteral("CDMRC"), codigo}, {QStringLiteral("LOJA"), loja}});
            gerados << codigo;
        }
    return gerados;
}

// Leaving the colour or size window with Sair does not stop the sequence: its list stays empty,
// the next windows still open, and the final Ok then creates nothing.
void GeraProdutosDaReferencia(const TFrm_DetalhesRef& referencia)
{
    // Each chooser frees itself on close: what it marked is read before.
    QList<EscolhaMarcada> cores;
    auto* escolheCor = Frm_EscolhaCor = new TFrm_EscolhaCor;
    // The lambda writes to a local by reference, so ui::modal must not return before the window
    // has closed. Sair does not emit accepted, which leaves the list empty.
    QObject::connect(escolheCor, &QDialog::accepted, escolheCor, [&cores, escolheCor] { cores = escolheCor->Marcadas(); });
    ui::modal(escolheCor);
    QList<EscolhaMarcada> tamanhos;
    auto* escolheTamanho = Frm_EscolhaTam = new TFrm_EscolhaTam;
    QObject::connect(escolheTamanho, &QDialog::accepted, escolheTamanho,
                     [&tamanhos, escolheTamanho] { tamanhos = escolheTamanho->Marcadas(); });
    ui::modal(escolheTamanho);
    Frm_EscolhaLocal1 = new TFrm_EscolhaLocal1(referencia, cores, tamanhos);
    ui::modal(Frm_EscolhaLocal1);
}
