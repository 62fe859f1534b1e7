/*
 * Turns the inherited purchase item dialog into one that finds its product from three codes: the
 * supplier's reference, a colour and a size. The constructor hides the inherited fields it does
 * not use and puts the new codes above the old grid. Leaving the size resolves the three codes to
 * one product code, which then goes through the inherited product check before the registered cost
 * and sale price are filled in. Saving is the inherited routine, wrapped so that the description
 * and quantity survive for the next variant. The checks open messages and move the focus, so a
 * flag shared with the event filter keeps them from starting again inside themselves.
 */
#include "purchases/Unt_DetalhesMercCompras1.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "products/TelaCor1.h"
#include "products/TelaMrc.h"
#include "products/TelaTam.h"
#include "purchases/Unt_DetalhesCabCompras.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

// The constructor does not set this pointer; the destructor clears it.
TFrm_DetalhesMercCompras1* Frm_DetalhesMercCompras1 = nullptr;

namespace {

// Builds one of the three code edits, owned by the given parent. The length limit and the forced
// capitals apply while typing, so the lookups receive the text in the form they compare.
QLineEdit* CodigoVariante(QWidget* pai, const char* nome, int tamanho)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    ForcaMaiusculas(e);
    return e;
}

} // namespace

TFrm_DetalhesMercCompras1::TFrm_DetalhesMercCompras1(TFrm_DetalhesCabCompras& cabecalho, QWidget* parent)
    : TFrm_DetalhesMercCompras(cabecalho, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMercCompras1"));
    // The packaging edit of the first dialog gives way to the colour register's code.
    Edt_Cor->setObjectName(QStringLiteral("Edt_Embalagem"));
    // These inherited edits stay alive because the base class still holds and uses their pointers.
    // Disabling them as well as hiding them keeps them out of the focus chain.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Cor, edt_cfop, Edt_Palet, Edt_Prat, edt_Lote, edt_Validade,
                                                      edt_CodFabricante, Edt_Marca}) {
        w->hide();
        w->setEnabled(false);
    }
    Edt_Ref = CodigoVariante(this, "Edt_Ref", 25);
    Edt_CorVariante = CodigoVariante(this, "Edt_Cor", 5);
    Edt_Tamanho = CodigoVariante(this, "Edt_Tamanho", 3);
    LblCor = CriaRotuloTela(this, "LblCor");
    LblTamanho = CriaRotuloTela(this, "LblTamanho");
    BitBtn4 = CriaBotaoTela(this, "BitBtn4", QStringLiteral("..."));
    BitBtn3 = CriaBotaoTela(this, "BitBtn3", QStringLiteral("..."));
    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Marca / Referência do fornecedor "), this), 0, 0);
    grade->addWidget(Edt_Ref, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Côr"), this), 1, 0);
    grade->addWidget(Edt_CorVariante, 1, 1);
    grade->addWidget(BitBtn4, 1, 2);
    grade->addWidget(LblCor, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("Tamanho"), this), 2, 0);
    grade->addWidget(Edt_Tamanho, 2, 1);
    grade->addWidget(BitBtn3, 2, 2);
    grade->addWidget(LblTamanho, 2, 3);
    // Above the first dialog's grid, not in its first cell: the grid and its controls move into a
    // body the new lines sit on.
    if (auto* principal = qobject_cast<QBoxLayout*>(layout())) {
        // When the outer layout is already a box, the new lines can simply become its first entry.
        principal->insertLayout(0, grade);
    } else if (QLayout* antiga = layout()) {
        // A widget holds only one layout at a time. Giving the old one to a new body widget moves
        // its controls there too and leaves the dialog free for the vertical layout created next.
        // Creating that layout before the move would leave it uninstalled.
        auto* corpo = new QWidget(this);
        corpo->setObjectName(QStringLiteral("CorpoVariante"));
        corpo->setLayout(antiga);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 6, 0, 0);
        grade->setContentsMargins(6, 0, 6, 0);
        v->addLayout(grade);
        v->addWidget(corpo, 1);
    }
    // The base dialog keeps the margin and sale price group hidden; this dialog fills it in
    // Edt_TamanhoExit, so it has to be visible.
    for (QWidget* w : {static_cast<QWidget*>(Edt_Margem), static_cast<QWidget*>(Edt_Venda),
                       static_cast<QWidget*>(Edt_Muda), static_cast<QWidget*>(Edt_MudaVenda),
                       static_cast<QWidget*>(Edt_Mudaforn)})
        w->show();
    // Grows the window for the added lines but does not shrink it: a 700 wide dialog with a hint
    // of 650 stays at 700.
    resize(std::max(width(), sizeHint().width()), std::max(height(), sizeHint().height()));
    // The order follows the search: reference, colour, size, and only then the product code the
    // three of them fill.
    setTabOrder(Edt_Ref, Edt_CorVariante);
    setTabOrder(Edt_CorVariante, Edt_Tamanho);
    setTabOrder(Edt_Tamanho, Edt_Mercadoria);
    for (QLineEdit* e : {Edt_Ref, Edt_CorVariante, Edt_Tamanho})
        e->installEventFilter(this);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { protegido([&] { BitBtn4Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { protegido([&] { BitBtn3Click(); }); });
}

// Clears the global pointer only while it still points here, so destroying an older dialog does
// not lose a newer one.
TFrm_DetalhesMercCompras1::~TFrm_DetalhesMercCompras1()
{
    if (Frm_DetalhesMercCompras1 == this)
        Frm_DetalhesMercCompras1 = nullptr;
}

void TFrm_DetalhesMercCompras1::showEvent(QShowEvent* event)
{
    // The base runs first because it prepares the dialog and may place the focus itself; the
    // reference must get the focus last to keep it.
    TFrm_DetalhesMercCompras::showEvent(event);
    Edt_Ref->setFocus();
}

// Looks up the colour and then the size, writing each name into its label. An empty code is passed
// over without a warning, and the first unregistered one stops the loop, so a wrong colour is
// reported before the size is even read. Without the data module nothing can be checked and the
// answer is true.
bool TFrm_DetalhesMercCompras1::DescricoesVariante()
{
    if (!DmQuiroval)
        return true;
    // One row per code to check, which lets a single loop serve both registers. The column names
    // are used twice: to build the select and to read its result.
    const struct {
        QLineEdit* edit;
        QLabel* rotulo;
        const char* campo;
        const char* chave;
        const char* tabela;
        const char* aviso;
    } codigos[] = {{Edt_CorVariante, LblCor, "DESCRCOR", "CDCOR", "COR", "O código da côr não foi encontrado."},
                   {Edt_Tamanho, LblTamanho, "DESCRTAM", "CDTAM", "TAMANHO", "O código do Tamanho não foi encontrado."}};
    for (const auto& c : codigos) {
        const QString codigo = c.edit->text().trimmed();
        if (codigo.isEmpty())
            continue;
        // Table and column names cannot be bound as parameters, so they come from the constant
        // rows above; what the user typed is bound.
        const QVariantMap linha =
            BuscaLinha(DmQuiroval->DbQuiroval,
                       QStringLiteral("select %1 from %2 where %3 = :CODIGO")
                           .arg(QLatin1String(c.campo), QLatin1String(c.tabela), QLatin1String(c.chave)),
                       {{QStringLiteral("CODIGO"), codigo}});
        if (linha.isEmpty()) {
            AvisoSimples(QString::fromUtf8(c.aviso));
            c.edit->setFocus();
            return false;
        }
        c.rotulo->setText(linha.value(QLatin1String(c.campo)).toString());
    }
    return true;
}

// Resolves the three codes to a product. The colour and size must pass first, then the inherited
// check Descricoesf2; the order matters because the first failure has already warned and moved the
// focus, and a second message would only confuse.
void TFrm_DetalhesMercCompras1::Edt_TamanhoExit()
{
    if (!DescricoesVariante() || !Descricoesf2() || !DmQuiroval)
        return;
    // All three values are compared for equality, so an empty edit is not a wildcard. The
    // reference belongs to the product, while the colour and size belong to its IMPOSTOMERC rows,
    // hence the join.
    const QVariantMap linha =
        BuscaLinha(DmQuiroval->DbQuiroval,
                   QStringLiteral("select first 1 m.CDMRC from MERCAD m join IMPOSTOMERC i on i.CDMRC = m.CDMRC "
                                  "where m.CDMRCFRN = :Ref and i.CDCOR = :Cor and i.CDTAM = :Tamanho"),
                   {{QStringLiteral("Ref"), Edt_Ref->text().trimmed()},
                    {QStringLiteral("Cor"), Edt_CorVariante->text().trimmed()},
                    {QStringLiteral("Tamanho"), Edt_Tamanho->text().trimmed()}});
    if (linha.isEmpty()) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O Referência+cor+tamnaho não cadastrados."));
        Edt_Ref->setFocus();
        return;
    }
    Edt_Mercadoria->setText(linha.value(QStringLiteral("CDMRC")).toString().trimmed());
    // The found code is taken as if typed: the store check and the product's defaults, then the
    // variant's own description, registered cost and sale price.
    Edt_MercadoriaExit();
    // The inherited exit empties the code when it refuses the product; filling the cost and price
    // after that would leave data without a product.
    if (Edt_Mercadoria->text().isEmpty())
        return;
    const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select DESCRMERC, CUSTO, PRVENDA1, PERCVENDA from MERCAD where CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), Edt_Mercadoria->text()}});
    LblMercadoria->setText(dbvalue::toString(m.value(QStringLiteral("DESCRMERC"))));
    Edt_Descricao->setText(LblMercadoria->text());
    Edt_PrUnit->setValue(dbvalue::toDouble(m.value(QStringLiteral("CUSTO"))));
    Edt_Venda->setValue(dbvalue::toDouble(m.value(QStringLiteral("PRVENDA1"))));
    Edt_Margem->setValue(dbvalue::toDouble(m.value(QStringLiteral("PERCVENDA"))));
}

namespace {

// The colour and size lookups: a code-and-name register, its form as the lookup's "Incluir".
void BuscaRegistroVariante(Query* consulta, const QString& tabela, const QString& chave, const QString& descricao,
                           const QString& titulo, const QString& pesquisa, QDialog* inclusao, const QString& caption,
                           QLineEdit* edit, QLabel* rotulo)
{
    // Colour and size differ only in names, so both lookups are described here. The chosen code
    // goes to the edit and its description to the label passed in.
    BuscaTelaCampo b;
    b.consulta = consulta;
    b.sql = QStringLiteral("select * from ") + tabela;
    b.tabela = tabela;
    b.ordem = QStringLiteral(" order by ") + chave;
    b.colunas = {{chave, QStringLiteral("Código"), 64}, {descricao, QStringLiteral("Descrição"), 820}};
    b.chave = chave;
    b.descricao = descricao;
    b.titulo = titulo;
    b.tituloPesquisa = pesquisa;
    b.entradaInclusao = titulo;   // the register's menu entry bears the lookup's caption
    inclusao->setWindowTitle(caption);
    AbreBusca(b, edit, rotulo, inclusao);
}

} // namespace

void TFrm_DetalhesMercCompras1::BitBtn4Click()
{
    if (!DmQuiroval)
        return;
    // The global pointer is assigned inside the argument list, so it already points at the new
    // form while the lookup runs. It is reset afterwards, and a later reader does not find a form
    // whose use has ended.
    BuscaRegistroVariante(DmQuiroval->Qr_Cor, QStringLiteral("COR"), QStringLiteral("cdCor"), QStringLiteral("DescrCor"),
                          QStringLiteral("Cores"), QStringLiteral("Pesquisa em cores"), Frm_DetalhesCor1 = new TFrm_DetalhesCor1,
                          QStringLiteral("Inclusão de cores"), Edt_CorVariante, LblCor);
    Frm_DetalhesCor1 = nullptr;
}

void TFrm_DetalhesMercCompras1::BitBtn3Click()
{
    if (!DmQuiroval)
        return;
    // Same arrangement as the colour lookup: the global points at the size form only for the
    // duration of the call.
    BuscaRegistroVariante(DmQuiroval->Qr_Tamanho, QStringLiteral("TAMANHO"), QStringLiteral("cdTam"),
                          QStringLiteral("DescrTam"), QStringLiteral("Tamanho"), QStringLiteral("Pesquisa em tamanhos"),
                          Frm_DetalhesTam = new TFrm_DetalhesTam, QStringLiteral("Inclusão de tamanhos"), Edt_Tamanho,
                          LblTamanho);
    Frm_DetalhesTam = nullptr;
}

void TFrm_DetalhesMercCompras1::BtnProdutoClick()
{
    if (!DmQuiroval)
        return;
    BuscaTelaCampo b;
    b.consulta = DmQuiroval->Qr_Produtos;
    // The left join keeps products that have no supplier in the list. The active-only condition is
    // given again separately below, together with the table expression, so both places must change
    // together.
    b.sql = QStringLiteral("select m.*, f.FANTASIAFORNEC from MERCAD m left join FORNEC f on f.CDFRN = m.CDFRN "
                           "where m.STATUS = 'A'");
    b.tabela = QStringLiteral("MERCAD m left join FORNEC f on f.CDFRN = m.CDFRN");
    b.condicao = QStringLiteral("where m.STATUS = 'A'");
    b.ordem = QStringLiteral(" order by m.CDMRC");
    b.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 117},
                 {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 480},
                 {QStringLiteral("FantasiaFornec"), QStringLiteral("Fornecedor"), 140},
                 {QStringLiteral("CdMrcFrn"), QStringLiteral("Ref.Fornecedor"), 140}};
    b.chave = QStringLiteral("CDMRC");
    b.descricao = QStringLiteral("descrmerc");
    b.titulo = QStringLiteral("Produtos");
    b.nomeTabela = QStringLiteral("MERCAD");
    b.entradaInclusao = QStringLiteral("Produtos");
    b.tituloPesquisa = QStringLiteral("Pesquisa em produtos");
    auto* inclusao = new TFrm_DetalhesMrc;
    inclusao->setWindowTitle(QStringLiteral("Inclusão de matéria prima"));
    AbreBusca(b, Edt_Mercadoria, LblMercadoria, inclusao);
    // The quantity gets the focus whether or not a product was chosen, since the lookup's answer
    // is not examined.
    Edt_QtdeFat->setFocus();
}

void TFrm_DetalhesMercCompras1::Frame21Btn_SalvarClick()
{
    // The next variant usually differs only in its size: the description and quantity stay.
    const QString descricao = Edt_Descricao->text();
    // Taken before the inherited save, which empties the edits once the row is accepted.
    const double quantidade = Edt_QtdeFat->Value();
    const QString produto = Edt_Mercadoria->text();
    TFrm_DetalhesMercCompras::Frame21Btn_SalvarClick();
    // The inherited save returns nothing, so its outcome is read from the product code. With 123
    // before and an empty edit after, the row was taken; with 123 still there it was refused. A
    // code that was empty beforehand proves nothing and counts as refused.
    if (!Edt_Mercadoria->text().isEmpty() || produto.isEmpty())
        return;   // refused: the dialog stands as it was
    Edt_Descricao->setText(descricao);
    Edt_QtdeFat->setValue(quantidade);
    Edt_Margem->setValue(0);
    Edt_Ref->setFocus();
}

// Runs the checks when the user leaves the colour or the size. Leaving the colour checks only the
// registers; leaving the size also searches for the product.
bool TFrm_DetalhesMercCompras1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !saindo_ && (watched == Edt_Tamanho || watched == Edt_CorVariante)
        && SaidaDoUsuario(event)) {
        // The warnings and setFocus calls inside the checks cause further focus events. The flag
        // stops those from starting a nested check, and the rollback restores it on each way out.
        const QScopedValueRollback<bool> saida(saindo_, true);
        protegido([&] {
            if (watched == Edt_Tamanho)
                Edt_TamanhoExit();
            else
                DescricoesVariante();
        });
    }
    // The base filter still receives the event, because the inherited edits and keys depend on it.
    return TFrm_DetalhesMercCompras::eventFilter(watched, event);
}
