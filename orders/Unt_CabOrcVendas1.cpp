/*
 * Runs a short quote form: date, representative, payment terms and a grid of products, saved as
 * one transaction and then optionally printed. PreparaOrcamento40 puts the form in new or stored
 * mode and fills it before use. From then on the lines live in ClientDataSet, where including,
 * altering and removing change rows without writing to the quote's stored lines. The save reads
 * the rows back through Linhas(), builds a header from the fields and passes both to
 * TOrcamentosVenda, and the form closes only once that commit succeeds.
 */
#include "orders/Unt_CabOrcVendas1.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/ValorDaLinha.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "finance/CamposTitulo.h"
#include "orders/ImpressaoOrcamento40.h"
#include "orders/RegrasOrcamentos.h"
#include "orders/Unt_DetalhesOrcMerc1.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

TFrm_CabOrcVendas1* Frm_CabOrcVendas1 = nullptr;

namespace {

// The line fields, in the grid's order; Embalagem, CdmrcFrn and PrazoEntrega are kept hidden so
// that a quote made in the quote form keeps them when its lines are written again here.
const char* const kCamposCabOrcVendas1[] = {"SeqCadastro", "cdmrc", "Descricao", "QtOrcamento", "PrUnit", "Total", "Marca"};
// Paired by index with the field names above. The constructor and Dbg_GridTitleClick both count
// seven entries, so a new column means changing both arrays and both bounds.
const char* const kTitulosCabOrcVendas1[] = {"Ítem", "Código", "Descrição", "Qtde", "Preço Unitário", "Total", "Marca"};

QString MoedaCabOrcVendas1(double v)
{
    return br::formatFloat(QStringLiteral("###,##0.00"), v);
}

} // namespace

TFrm_CabOrcVendas1::TFrm_CabOrcVendas1(QWidget* parent) : TCabOrcamento(parent)
{
    setObjectName(QStringLiteral("Frm_CabOrcVendas1"));
    setGeometry(105, 113, 922, 613);
    new TGuardaJanela(this);
    CriaNumeroEData(QStringLiteral("Nº Orçamento"));
    CriaRepresentante(130, 212, 260);
    // Without a focus policy the button stays out of the Tab order, and clicking it does not take
    // the focus from the field being typed in.
    BtnComis->setFocusPolicy(Qt::NoFocus);
    ForcaMaiusculas(Edt_CdCom);

    auto* prazos = new QGroupBox(QStringLiteral("Prazo de pagamento (Parcelas)"), this);
    prazos->setGeometry(10, 78, 900, 62);
    // The edits stand 72 pixels apart starting at x = 34, so the third (i = 2) is at 34 + 2 * 72 =
    // 178 inside the group box.
    CriaPrazos(prazos, [](int i) { return QPoint(34 + i * 72, 16); }, true);
    // textEdited fires for typing but not for setText, so the terms filled in by
    // PreparaOrcamento40 do not reach HabilitaSalvar through this connection.
    for (QLineEdit* e : Edt_prazo)
        connect(e, &QLineEdit::textEdited, this, &TFrm_CabOrcVendas1::HabilitaSalvar);
    connect(Edt_CdCom, &QLineEdit::textEdited, this, &TFrm_CabOrcVendas1::HabilitaSalvar);

    auto* totais = new QGroupBox(QStringLiteral("Totais "), this);
    totais->setGeometry(620, 490, 290, 52);
    RotuloEm(totais, QStringLiteral("Sub Total"), 10, 20);
    LBlSub = RotuloEm(totais, QStringLiteral("0,00"), 70, 20);
    LBlSub->setObjectName(QStringLiteral("LBlSub"));
    LBlSub->setMinimumWidth(70);
    RotuloEm(totais, QStringLiteral("Total"), 150, 20);
    lbltotal = RotuloEm(totais, QStringLiteral("0,00"), 190, 20);
    lbltotal->setObjectName(QStringLiteral("lbltotal"));
    lbltotal->setMinimumWidth(90);

    // Lies outside the window's visible area yet can still take the focus; the save passes it to
    // ConcluiEdicao before the header fields are read.
    EdtFoco = new QLineEdit(this);
    EdtFoco->setGeometry(-100, -100, 10, 10);

    CriaTabelaDeLinhas(false);
    QStringList campos, titulos;
    for (int i = 0; i < 7; ++i) {
        campos << QLatin1String(kCamposCabOrcVendas1[i]);
        titulos << QString::fromUtf8(kTitulosCabOrcVendas1[i]);
    }
    CriaGrade(QRect(10, 148, 900, 336), campos, titulos);
    if (Frm_principal && Frm_principal->MostraHint != QLatin1String("N"))
        Dbg_Grid->setToolTip(QStringLiteral("Informação\nClique no título do campo para \ncolocar na ordem desejada"));

    CriaBotoesDeBaixo(QRect(10, 545, 785, 64));
    connect(BtnComis, &QToolButton::clicked, this, &TFrm_CabOrcVendas1::MenuItem1Click);
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrm_CabOrcVendas1::Dbg_GridTitleClick);
}

// The global is cleared only when it points to this instance, so destroying one form cannot wipe
// the pointer to another.
TFrm_CabOrcVendas1::~TFrm_CabOrcVendas1()
{
    if (Frm_CabOrcVendas1 == this)
        Frm_CabOrcVendas1 = nullptr;
}

// The match is exact, including case and spaces, and an empty table gives false. The list is held
// in a local so that begin and end belong to the same copy.
bool TFrm_CabOrcVendas1::TemProduto(const QString& produto) const
{
    const QList<LinhaOrcamento> linhas = Linhas();
    return std::any_of(linhas.begin(), linhas.end(), [&](const LinhaOrcamento& l) { return l.produto == produto; });
}

void TFrm_CabOrcVendas1::AdicionaLinha(const LinhaOrcamento& l)
{
    int maior = 0;
    for (const LinhaOrcamento& existente : Linhas())
        maior = std::max(maior, existente.seqCadastro);
    MemTable& t = *ClientDataSet;
    t.append();
    t.fieldByName(QStringLiteral("SeqCadastro")).setValue(maior + 1);
    // AlteraLinhaAtual does not make this call, so altering a line goes through EscreveLinha
    // alone.
    EscreveGuardados(l);
    EscreveLinha(l);
    t.post();
    // The grid may be sorted by another column, so the posted row is found again by its unique
    // number to leave it current.
    t.locate(QStringLiteral("SeqCadastro"), maior + 1);
}

void TFrm_CabOrcVendas1::AlteraLinhaAtual(const LinhaOrcamento& l)
{
    ClientDataSet->edit();
    EscreveLinha(l);
    ClientDataSet->post();
    ClientDataSet->locate(QStringLiteral("cdmrc"), l.produto);
}

QWidget* TFrm_CabOrcVendas1::CampoInicial() const
{
    return Dtp_Data;
}

// Recomputes from all the rows instead of adjusting the previous figure, so it can be called after
// any change. Lines of 10,50 and 4,25 put 14,75 in both labels, and no lines put zero.
void TFrm_CabOrcVendas1::totaliza()
{
    Decimal total(0, 2);
    for (const LinhaOrcamento& l : Linhas())
        SomaDaLinha(total, l.total());
    LBlSub->setText(FormataValorDaLinha(total));
    lbltotal->setText(FormataValorDaLinha(total));
}

void TFrm_CabOrcVendas1::MenuItem1Click()
{
    BuscaRepresentante(false, QStringLiteral("Pesquisa em representante"));
}

void TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_IncluirClick()
{
    auto* d = Frm_DetalhesOrcMerc1 = new TFrm_DetalhesOrcMerc1(this);
    d->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    MostraItem(d);
}

void TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_AlterarClick()
{
    // Without a line to edit it leaves before the dialog is created, since the values below come
    // from the current row.
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    MemTable& t = *ClientDataSet;
    auto* d = Frm_DetalhesOrcMerc1 = new TFrm_DetalhesOrcMerc1(this);
    MostraProdutoDaLinha(*d);
    // The whole description: the edit holds fewer characters than a line of the quote form.
    d->Edt_Descricao->setProperty("completa", TextoDaLinha("descricao"));
    d->Edt_Qtde->setText(MoedaCabOrcVendas1(t.fieldByName(QStringLiteral("QtOrcamento")).asFloat()));
    d->Edt_Preco->setText(MoedaCabOrcVendas1(t.fieldByName(QStringLiteral("PrUnit")).asFloat()));
    d->Edt_Desconto->setText(MoedaCabOrcVendas1(t.fieldByName(QStringLiteral("Desconto")).asFloat()));
    MostraItem(d);
}

void TFrm_CabOrcVendas1::RemoveLinhaAtual()
{
    RemoveLinhaNumerada(*ClientDataSet, QStringLiteral("SeqCadastro"));
}

// Qt passes the logical column index, which matches the field array even if the columns are shown
// in another order. An index outside 0 to 6 is ignored.
void TFrm_CabOrcVendas1::Dbg_GridTitleClick(int coluna)
{
    const QString campo = coluna >= 0 && coluna < 7 ? QLatin1String(kCamposCabOrcVendas1[coluna]) : QString();
    if (campo.isEmpty())
        return;
    if (campo == QLatin1String("Total")) {
        AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    ClientDataSet->setIndexFieldNames(campo);
}

void TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    const QList<LinhaOrcamento> linhas = Linhas();
    if (linhas.isEmpty()) {
        AvisoUsuario(QStringLiteral("Você não cadastrou nenhum produto."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // The field still being edited has to be concluded before the header is read below; a refusal
    // stops the save with nothing written.
    if (!ConcluiEdicao(this, EdtFoco))
        return;
    // Only the first term is required. "0" passes, and it is what a new quote starts with.
    if (Edt_prazo[0]->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Digite o primeiro prazo."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_prazo[0]->setFocus();
        return;
    }
    CabecalhoOrcamento c;
    c.lido = LidoOrcamento;
    c.data = Dtp_Data->date();
    c.representante = Edt_CdCom->text().trimmed();
    c.prazos = Prazos();
    const std::optional<int> numero = NumeroDoOrcamento();
    // A quote whose number cannot be read is also saved as new, which guarantees that numero holds
    // a value wherever it is dereferenced below.
    const bool inclusao = Inclusao() || !numero;
    int gravado = 0;
    try {
        if (inclusao) {
            // Only a new quote takes the store's generic client.
            const std::optional<int> diversos = ParametrosDaLojaAtual().clientesDiversos;
            c.cliente = diversos ? QVariant(*diversos) : QVariant();
            c.nomeCliente = QStringLiteral("Clientes diversos");
        }
        // Zero asks for a new quote; the number returned is the one shown and printed afterwards.
        gravado = TOrcamentosVenda(Transacao()).Grava40Colunas(inclusao ? 0 : *numero, c, linhas, Loja(), LinhasLidas);
        // When the commit does not go through, the form stays open with its lines, so the user can
        // try again.
        if (!GravaTransacao(Transacao()))
            return;
    } catch (const std::exception& e) {
        DesfazTransacao(Transacao(), e);
        return;
    }
    // Shown only after the commit, so a failed save never displays a number that was not stored.
    LblOrcamento->setText(QString::number(gravado));
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(false);
    // Printing comes after the commit, so declining it or having it fail does not undo the saved
    // quote.
    if (AvisoUsuario(QStringLiteral("Deseja imprimir o orçamento agora ?"), QStringLiteral("SN"), QStringLiteral("P")))
        protegido([&] { ImprimeOrcamento40(Transacao(), gravado, Loja(), Frm_principal ? Frm_principal->NomeEmpresa : QString()); });
    saindo_ = true;
    accept();
}

// Zero means a new quote, given today's date and a first term of "0"; any other number is loaded
// from the database. A number that is not found leaves the client and the representative's name
// unfilled.
void PreparaOrcamento40(TFrm_CabOrcVendas1& f, int numero, const QString& textoEmpresa)
{
    f.DefineModo(numero == 0, textoEmpresa);
    if (numero == 0) {
        f.Dtp_Data->setDate(QDate::currentDate());
        f.Edt_prazo[0]->setText(QStringLiteral("0"));
        return;
    }
    f.LblOrcamento->setText(QString::number(numero));
    protegido([&] {
        const std::optional<OrcamentoLido> o = f.MostraGravado(numero);
        if (!o)
            return;
        f.ClienteDoOrcamento = o->cabecalho.cliente;
        f.LblComis->setText(o->nomeRepresentante);
    });
    f.TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
}
