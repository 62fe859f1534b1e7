/*
 * Edits one packaging of a product in one store, a row of MERLOJ keyed by CDMRC, COR and LOJA. An
 * include starts from the product's data and inserts the same row into each store ticked at
 * saving; a change loads one row, remembers its key and updates that row alone. Leaving a cost or
 * sale price moves the former value to its "previous" edit. The save repeats the exit work, checks
 * packaging, message and numbers, asks for the stores of an include and then enters the inherited
 * save, with GravaRegistro holding the SQL.
 */
#include "products/CotacaoMRC.h"

#include "core/BuscaOrdenada.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/Parametros.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "db/Query.h"
#include "products/TelaDetalheProduto.h"
#include "products/EscolhaLocal.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "products/TelaLinha.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cmath>

TFrm_CotacaoMrc* Frm_CotacaoMrc = nullptr;

namespace {

QLineEdit* EditCotacaoMrc(QWidget* pai, const char* nome, const QString& rotulo, int x, int y, int largura)
{
    return CaixaDetalheProduto(pai, nome, rotulo, x, y, largura, largura + 60);
}

// These edits carry values of the row that have no place on the screen, so that filling, checking
// and inserting can treat them like the visible ones.
QLineEdit* OcultoCotacaoMrc(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->hide();
    return e;
}

QString DinheiroCotacaoMrc(const Field& f)
{
    return br::number(f.asFloat(), 2, true);
}

// The cost columns keep three decimals (a purchase may leave 5,125): such a cost is shown whole,
// so that saving the record without touching it does not round it.
QString CustoCotacaoMrc(const Field& f)
{
    const double v = f.asFloat();
    // The cost times 100 must be whole within a small tolerance, because binary fractions are
    // seldom exact. 5,12 gives 512 and is shown with two decimals; 5,125 gives 512,5, which is 0,5
    // away from its rounding, and is shown with three.
    const bool centavos = std::abs(v * 100 - std::round(v * 100)) < 1e-6;
    return br::number(v, centavos ? 2 : 3, true);
}

// A stock quantity in its five-character edit as the clerk types it: its decimals kept and no
// thousands point, so that a record saved untouched keeps 2,5 and 12345 (not 3 and "12.34").
QString QuantidadeCotacaoMrc(const Field& f)
{
    return br::general(f.asFloat());
}

} // namespace

// Reads a number as the screen writes it: the points are thousands marks and go first, then the
// comma is the decimal mark, so "1.234,50" becomes 1234,5. A text that is no number throws
// ErroDeEntrada, quoting the text as typed and not the stripped one.
double ValorDoLocal(const QString& texto)
{
    const QString limpo = RemoveCaractere(texto.trimmed(), QStringLiteral("."));
    if (const auto v = br::leNumero(limpo))
        return *v;
    throw ErroDeEntrada(br::mensagemNumeroInvalido(texto));
}

TFrm_CotacaoMrc::TFrm_CotacaoMrc(QWidget* parent) : TDetalheCadastro(parent)
{
    setObjectName(QStringLiteral("Frm_CotacaoMrc"));
    // This window has its own bar, built further down with its own save and exit handlers, so the
    // inherited one is hidden.
    TFrame21->hide();
    resize(640, 440);

    Panel1 = QuadroDetalheProduto(this, {4, 4, 632, 372});

    Edt_codigo = EditCotacaoMrc(Panel1, "Edt_codigo", QStringLiteral("Referência"), 8, 6, 120);
    edt_marca = EditCotacaoMrc(Panel1, "edt_marca", QStringLiteral("Marca"), 136, 6, 150);
    edt_Fab = EditCotacaoMrc(Panel1, "edt_Fab", QStringLiteral("Fabricante"), 294, 6, 330);
    Edt_Descricao = EditCotacaoMrc(Panel1, "Edt_Descricao", QStringLiteral("Descrição"), 8, 50, 616);
    // Edt_codigo is also the CDMRC of the insert and of the update's where clause, so it must not
    // be typed over.
    SoLeituraDetalheProduto({Edt_codigo, edt_marca, edt_Fab, Edt_Descricao});

    Edt_Cor = EditCotacaoMrc(Panel1, "Edt_Cor", QStringLiteral("Embalagem"), 8, 94, 120);
    Edt_Cor->setMaxLength(10);
    ForcaMaiusculas(Edt_Cor);
    Edt_PrUnit = EditCotacaoMrc(Panel1, "Edt_PrUnit", QStringLiteral("Custo R$"), 136, 94, 110);
    Edt_PrBase = EditCotacaoMrc(Panel1, "Edt_PrBase", QStringLiteral("Venda  R$"), 254, 94, 110);
    Edt_PrFrn = EditCotacaoMrc(Panel1, "Edt_PrFrn", QStringLiteral("Custo ST"), 372, 94, 110);
    Edt_PrUnitAnt = EditCotacaoMrc(Panel1, "Edt_PrUnitAnt", QStringLiteral("Custo R$ Ant."), 136, 138, 110);
    Edt_PrBaseAnt = EditCotacaoMrc(Panel1, "Edt_PrBaseAnt", QStringLiteral("Venda  R$ Ant."), 254, 138, 110);
    auto* legendaData = new QLabel(QStringLiteral("Data Ult.Alt.Custo"), Panel1);
    legendaData->setGeometry(372, 138, 150, 16);
    Dtp_Data = new QDateEdit(QDate::currentDate(), Panel1);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Data->setCalendarPopup(true);
    Dtp_Data->setGeometry(372, 154, 110, 21);
    legendaData->setBuddy(Dtp_Data);

    Edt_EstMin = EditCotacaoMrc(Panel1, "Edt_EstMin", QStringLiteral("Estoque mínimo"), 8, 182, 100);
    Edt_EstMax = EditCotacaoMrc(Panel1, "Edt_EstMax", QStringLiteral("Estoque máximo"), 136, 182, 100);
    Edt_Estoque = EditCotacaoMrc(Panel1, "Edt_Estoque", QStringLiteral("Estoque atual"), 254, 182, 100);
    // Start values matter here: an include does not fill these edits, and the save wants a number
    // in each.
    for (QLineEdit* e : {Edt_EstMin, Edt_EstMax, Edt_Estoque}) {
        e->setMaxLength(5);
        e->setText(QStringLiteral("0"));
    }
    for (QLineEdit* e : {Edt_PrUnit, Edt_PrBase, Edt_PrFrn, Edt_PrUnitAnt, Edt_PrBaseAnt})
        e->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {Edt_PrUnit, Edt_PrBase, Edt_PrFrn, Edt_PrUnitAnt, Edt_PrBaseAnt, Edt_EstMin, Edt_EstMax, Edt_Estoque}) {
        e->setAlignment(Qt::AlignRight);
        AceitaSoNumeros(e, true);
    }

    Edt_CdMrs = EditCotacaoMrc(Panel1, "Edt_CdMrs", QStringLiteral("Mensagem de restrição"), 8, 226, 60);
    Edt_CdMrs->setMaxLength(3);
    ForcaMaiusculas(Edt_CdMrs);
    BitBtn2 = new QPushButton(QStringLiteral("..."), Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(70, 242, 24, 21);
    BitBtn2->setAutoDefault(false);
    // Without a focus policy the button leaves the focus in the edit when clicked, so opening the
    // search does not count as leaving Edt_CdMrs and does not start its check.
    BitBtn2->setFocusPolicy(Qt::NoFocus);
    LblDescMens = new QLabel(Panel1);
    LblDescMens->setObjectName(QStringLiteral("LblDescMens"));
    LblDescMens->setGeometry(100, 244, 520, 18);

    RgStatus = new TRadioGroup(QStringLiteral("Status"), {QStringLiteral("Ativo"), QStringLiteral("Inativo")}, Panel1);
    RgStatus->setObjectName(QStringLiteral("RgStatus"));
    RgStatus->setGeometry(8, 274, 220, 60);
    // Set before RgStatus is connected below, so RgStatusClick cannot run while the window is
    // still being built.
    RgStatus->setItemIndex(0);

    Edt_PrUnit1 = OcultoCotacaoMrc(this, "Edt_PrUnit1");
    Edt_Loja = OcultoCotacaoMrc(this, "Edt_Loja");
    Edt_DescricaoLocal = OcultoCotacaoMrc(this, "Edt_DescricaoLocal");
    Edt_Abrev = OcultoCotacaoMrc(this, "Edt_Abrev");
    Edt_Conteudo = OcultoCotacaoMrc(this, "Edt_Conteudo");
    Edt_UnMed = OcultoCotacaoMrc(this, "Edt_UnMed");
    Edt_UnRefPr = OcultoCotacaoMrc(this, "Edt_UnRefPr");
    Edt_PesoLiq = OcultoCotacaoMrc(this, "Edt_PesoLiq");
    Edt_IndImp = OcultoCotacaoMrc(this, "Edt_IndImp");
    Edt_PrSubs = OcultoCotacaoMrc(this, "Edt_PrSubs");

    const BarraDetalheProduto barra = CriaBarraDetalheProduto(this, {0, 384, 640, 54}, QStringLiteral("Sair da tela"));
    Btn1_SalvarGrp = barra.salvar;
    Btn_SalvarGrp = barra.sair;
    connect(Btn1_SalvarGrp, &QPushButton::clicked, this, &TFrm_CotacaoMrc::Btn1_SalvarGrpClick);
    connect(Btn_SalvarGrp, &QPushButton::clicked, this, &TFrm_CotacaoMrc::Btn_SalvarGrpClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrm_CotacaoMrc::BitBtn2Click);
    connect(RgStatus, &TRadioGroup::escolhido, this, [this] { RgStatusClick(); });
    // Any change of the previous cost is a change of cost: its date is today.
    connect(Edt_PrUnitAnt, &QLineEdit::textChanged, this, [this] { Dtp_Data->setDate(QDate::currentDate()); });

    Tabela = QStringLiteral("MERLOJ");
    // The store is part of the key: the same packaging of the same product has one row per store,
    // and a change touches just one of them.
    CampoChave = QStringLiteral("CDMRC;COR;LOJA");
    ChaveDoBanco = false;
    Campos = {{Edt_Cor, QStringLiteral("COR")},          {Edt_PrUnit, QStringLiteral("PRUNIT")},
              {Edt_PrBase, QStringLiteral("PRBASE")},    {Edt_PrFrn, QStringLiteral("PRFRN")},
              {Edt_PrUnitAnt, QStringLiteral("PRUNITANT")}, {Edt_PrBaseAnt, QStringLiteral("PRBASEANT")},
              {Dtp_Data, QStringLiteral("DTINC")},       {Edt_EstMin, QStringLiteral("ESTMIN")},
              {Edt_EstMax, QStringLiteral("ESTMAX")},    {Edt_Estoque, QStringLiteral("SDATEST")},
              {Edt_CdMrs, QStringLiteral("CDMRS")}};
    MensagemFalhaGravacao = QStringLiteral("Esta embalagem já está cadastrada nesta referência");
    PerguntaSair.clear();
    // Page Down is taken by keyPressEvent and eventFilter of this class, which go through
    // Btn1_SalvarGrpClick and its checks and choice of stores.
    PageDownSalva = false;
    SetaAcimaVolta = true;
}

TFrm_CotacaoMrc::~TFrm_CotacaoMrc()
{
    if (Frm_CotacaoMrc == this)
        Frm_CotacaoMrc = nullptr;
}

// Fills the edits of a new packaging from the product. The price and stock edits keep the zeros of
// the constructor; the packaging code is left for the user to type.
void TFrm_CotacaoMrc::PreparaInclusao(const ProdutoNoLocal& produto)
{
    Edt_codigo->setText(produto.codigo);
    edt_marca->setText(produto.marca);
    Edt_Descricao->setText(produto.descricao);
    edt_Fab->setText(produto.fabricante);
    // The store row has its own description, which starts as the first 70 characters of the
    // product's.
    Edt_DescricaoLocal->setText(produto.descricao.left(70));
    Edt_PrUnit1->setText(QStringLiteral("0,00"));
    Edt_Estoque->setEnabled(true);
}

// Loads the edits from the current row of `merloj`, which must be open and on a row. Product texts
// come from `produto`, the rest from the row. It runs before the window is shown, and the order of
// its last steps matters for the date.
void TFrm_CotacaoMrc::PreencheDaLinha(const ProdutoNoLocal& produto, const DataSet& merloj)
{
    const auto campo = [&merloj](const char* nome) -> const Field& { return merloj.fieldByName(QString::fromLatin1(nome)); };
    Edt_codigo->setText(campo("CDMRC").asString());
    edt_marca->setText(produto.marca);
    Edt_Descricao->setText(produto.descricao);
    edt_Fab->setText(produto.fabricante);
    // The key as read is kept apart from the edits: GravaRegistro finds the row by it, and
    // PosicionaLista uses its store.
    chaveCor_ = campo("COR").asString();
    chaveLoja_ = campo("LOJA").asString();
    ChaveAlterada = {campo("CDMRC").value(), campo("COR").value(), campo("LOJA").value()};
    // Keeps the row as it was read; GravaRegistro checks against it before updating, in case
    // another station changed the row meanwhile.
    GuardaLinhaLida(merloj);
    Edt_Cor->setText(chaveCor_);
    // The packaging is part of the key and the update does not write COR, so it cannot be changed
    // here.
    Edt_Cor->setEnabled(false);
    // Just "A" counts as active; another value or an empty one shows as "Inativo" and is written
    // as "I" by the next save.
    RgStatus->setItemIndex(campo("STATUS").asString() == QLatin1String("A") ? 0 : 1);
    Edt_DescricaoLocal->setText(campo("DESCRICAO").asString());
    Edt_Abrev->setText(campo("ABREV").asString());
    Edt_Conteudo->setText(br::number(campo("CONTEUDO").asFloat(), 0, true));
    Edt_UnMed->setText(campo("UNMED").asString());
    Edt_UnRefPr->setText(campo("UNREFPR").asString());
    Edt_PesoLiq->setText(br::number(campo("PESOLIQ").asFloat(), 0, true));
    Edt_IndImp->setText(campo("INDIMP").asString());
    Edt_PrUnit->setText(CustoCotacaoMrc(campo("PRUNIT")));
    // A second copy of the cost as read. Edt_PrUnitExit compares with it to tell whether the cost
    // differs from the stored one, so both must be formatted the same way.
    Edt_PrUnit1->setText(CustoCotacaoMrc(campo("PRUNIT")));
    Edt_PrBase->setText(DinheiroCotacaoMrc(campo("PRBASE")));
    Edt_PrFrn->setText(DinheiroCotacaoMrc(campo("PRFRN")));
    Edt_PrSubs->setText(DinheiroCotacaoMrc(campo("PRSUBS")));
    Edt_Estoque->setText(QuantidadeCotacaoMrc(campo("SDATEST")));
    Edt_EstMin->setText(QuantidadeCotacaoMrc(campo("ESTMIN")));
    Edt_EstMax->setText(QuantidadeCotacaoMrc(campo("ESTMAX")));
    // The previous values and the date last: setting them is not a change the user made.
    Edt_PrUnitAnt->setText(CustoCotacaoMrc(campo("PRUNITANT")));
    Edt_PrBaseAnt->setText(DinheiroCotacaoMrc(campo("PRBASEANT")));
    // Comes after Edt_PrUnitAnt was filled, since that edit's textChanged sets today's date and
    // would overwrite the stored one. A row without a date shows today.
    const QDate data = campo("DTINC").asDate();
    Dtp_Data->setDate(data.isValid() ? data : QDate::currentDate());
    // MERLOJ keeps the message as a number: the line's own code ("01") is the one whose number it is.
    Edt_CdMrs->clear();
    if (!campo("CDMRS").isNull()) {
        const qint64 numero = campo("CDMRS").asInteger();
        // The plain number is the fallback, shown when no line code matches it or the lookup
        // fails.
        QString codigo = QString::number(numero);
        protegido([&] {
            Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            q.setSql(QStringLiteral("select CDLINHA from LINHA order by CDLINHA"));
            for (q.open(); !q.eof(); q.next()) {
                bool ok = false;
                const QString c = q.fieldByName(QStringLiteral("CDLINHA")).asString().trimmed();
                // Codes are compared by value: for a stored 1, "01" converts to 1 and is shown
                // with its zero. A code such as "AB" converts to 0 with ok false, so it is not
                // taken for message 0. If "01" and "1" both exist, the first in code order wins.
                if (c.toLongLong(&ok) == numero && ok) {
                    codigo = c;
                    break;
                }
            }
        });
        Edt_CdMrs->setText(codigo);
    }
    // Stock is typed just when the packaging is created; the update leaves SDATEST out.
    Edt_Estoque->setEnabled(false);
}

void TFrm_CotacaoMrc::showEvent(QShowEvent* event)
{
    // A window can be shown again after being hidden; the first opening alone may place the focus
    // and read the store, or the user's position would be lost.
    const bool primeira = !mostrado_;
    mostrado_ = true;
    // The common opening empties the first field of an include: the packaging starts empty anyway.
    TDetalheCadastro::showEvent(event);
    if (primeira)
        FormShow();
}

void TFrm_CotacaoMrc::FormShow()
{
    if (Frm_principal) {
        Frm_principal->DestacaPainel(Panel1);
        // The store of the current company, used after an include to find the new row in the list.
        Edt_Loja->setText(Frm_principal->CodigoEmpresa());
    }
    Edt_Estoque->setEnabled(Inclusao());
    if (Inclusao()) {
        Edt_Cor->setEnabled(true);
        Edt_Cor->setFocus();
    } else {
        // The packaging edit is disabled in a change, so the focus goes to the message instead.
        Edt_CdMrs->setFocus();
    }
    // Loading the row fills in the code alone; its description is looked up here.
    if (!Edt_CdMrs->text().isEmpty())
        protegido([&] {
            LblDescMens->setText(BuscaCampo(QStringLiteral("DESCRLINHA"), QStringLiteral("CDLINHA"), QStringLiteral("LINHA"),
                                            DmQuiroval->DbQuiroval, Edt_CdMrs->text()));
        });
}

// Remembers the text on entry, so that leaving can tell whether it changed and what the former
// cost was.
void TFrm_CotacaoMrc::Edt_PrUnitEnter()
{
    custoLembrado_ = Edt_PrUnit->text();
}

// Turns a changed cost into a previous cost. Entering with "5,12" and leaving with "5,50" puts
// "5,12" in Edt_PrUnitAnt, which also dates the change today through its textChanged. It is called
// when the focus leaves and again by the save.
void TFrm_CotacaoMrc::Edt_PrUnitExit()
{
    if (Edt_PrUnit->text().trimmed().isEmpty())
        Edt_PrUnit->setText(QStringLiteral("0,00"));
    if (Edt_PrUnit->text() != custoLembrado_) {
        Edt_PrUnitAnt->setText(custoLembrado_);
        // The new text becomes the remembered one, so a second call without further typing does
        // not push the new cost into the previous one.
        custoLembrado_ = Edt_PrUnit->text();
    }
    try {
        // Compared as numbers with the cost as read, so "5,1" and "5,10" are equal here and do not
        // by themselves set the date.
        if (ValorDoLocal(Edt_PrUnit->text()) != ValorDoLocal(Edt_PrUnit1->text()))
            Dtp_Data->setDate(QDate::currentDate());
    } catch (const ErroDeEntrada&) {
        // A text that is no number is told by the save.
    }
}

void TFrm_CotacaoMrc::Edt_PrBaseEnter()
{
    vendaLembrada_ = Edt_PrBase->text();
}

// Does for the sale price what Edt_PrUnitExit does for the cost, but leaves the date alone:
// Dtp_Data follows the cost.
void TFrm_CotacaoMrc::Edt_PrBaseExit()
{
    if (Edt_PrBase->text().trimmed().isEmpty())
        Edt_PrBase->setText(QStringLiteral("0,00"));
    if (Edt_PrBase->text() != vendaLembrada_) {
        Edt_PrBaseAnt->setText(vendaLembrada_);
        vendaLembrada_ = Edt_PrBase->text();
    }
}

// Tells whether the typed packaging may be included; a change passes at once, since its packaging
// is fixed. A refusal warns, returns the focus to the edit and gives false, which stops the save.
bool TFrm_CotacaoMrc::Edt_CorExit()
{
    if (!Inclusao())
        return true;
    int existentes = 0;
    protegido([&] {
        // The condition leaves LOJA out, so a packaging the product already has in any store is
        // refused, even if the user means to tick other stores.
        existentes = Frm_principal ? Frm_principal->TotalRegistros(QStringLiteral("MERLOJ"),
                                                                   QStringLiteral("CDMRC = :CDMRC and COR = :COR"),
                                                                   {{QStringLiteral("CDMRC"), Edt_codigo->text()},
                                                                    {QStringLiteral("COR"), Edt_Cor->text()}})
                                   : 0;
    });
    if (existentes == 0)
        return true;
    QApplication::beep();
    ui::message(QCoreApplication::applicationName(), QStringLiteral("Esta embalagem já está cadastrada nesta referência"),
                ui::Icon::None);
    Edt_Cor->setFocus();
    return false;
}

// Checks the hidden units and the restriction message, and refreshes the description beside the
// code. The result starts as false and turns true just at the accepting ends, so a refusal or an
// error on the way holds back the save.
bool TFrm_CotacaoMrc::Edt_CdMrsExit()
{
    bool valido = false;
    protegido([&] {
        Database& db = DmQuiroval->DbQuiroval;
        const auto recusa = [](const QString& mensagem, QWidget* campo) {
            AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
            campo->setFocus();
        };
        // The units come from the row and have no visible edit, so a refusal sends the focus to
        // the message edit. Empty units are accepted.
        for (QLineEdit* unidade : {Edt_UnMed, Edt_UnRefPr}) {
            if (!unidade->text().trimmed().isEmpty() &&
                BuscaCampo(QStringLiteral("CDUND"), QStringLiteral("CDUND"), QStringLiteral("UNIDADE"), db, unidade->text())
                    .isEmpty()) {
                recusa(QStringLiteral("O código da unidade de medida não foi encontrado."), Edt_CdMrs);
                return;
            }
        }
        const QString codigo = Edt_CdMrs->text().trimmed();
        // The message is optional: no code is valid, clears the old description and is stored as
        // null by CodigoRestricao.
        if (codigo.isEmpty()) {
            LblDescMens->clear();
            valido = true;
            return;
        }
        const QString descricao =
            BuscaCampo(QStringLiteral("DESCRLINHA"), QStringLiteral("CDLINHA"), QStringLiteral("LINHA"), db, codigo);
        // Existence is counted on its own, because an empty description may belong to a line that
        // exists without a text.
        const bool existe = Frm_principal && Frm_principal->TotalRegistros(QStringLiteral("LINHA"), QStringLiteral("CDLINHA = :CDLINHA"),
                                                                           {{QStringLiteral("CDLINHA"), codigo}}) > 0;
        LblDescMens->setText(descricao);
        if (!existe) {
            recusa(QStringLiteral("O código da mensagem de restricao não foi encontrado."), Edt_CdMrs);
            return;
        }
        // The per-store row keeps the message as a number.
        bool numero = false;
        // "01" passes and is stored as 1; "A1" exists perhaps as a line but has no number to
        // store, so it is refused.
        codigo.toInt(&numero);
        if (!numero) {
            recusa(QStringLiteral("Só uma mensagem de restrição de código numérico pode ser gravada na embalagem."), Edt_CdMrs);
            return;
        }
        valido = true;
    });
    return valido;
}

// Gives the message as MERLOJ keeps it: "01" becomes 1 and an empty code a null value, not 0. It
// relies on Edt_CdMrsExit having refused codes that are not numeric, since toInt would turn them
// into 0.
QVariant TFrm_CotacaoMrc::CodigoRestricao() const
{
    const QString codigo = Edt_CdMrs->text().trimmed();
    return codigo.isEmpty() ? QVariant() : QVariant(codigo.toInt());
}

// Keeps a packaging from being activated while its product is inactive in MERCAD. Choosing
// "Inativo" needs no check.
void TFrm_CotacaoMrc::RgStatusClick()
{
    if (RgStatus->ItemIndex() != 0 || !DmQuiroval)
        return;
    QString status;
    protegido([&] {
        status = BuscaCampoSemTrim(QStringLiteral("STATUS"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"),
                                   DmQuiroval->DbQuiroval, Edt_codigo->text());
    });
    if (status != QLatin1String("I"))
        return;
    ui::message(QCoreApplication::applicationName(),
                QStringLiteral("A referência está inativa. Não pode ativar esta embalegem"), ui::Icon::None);
    // Puts the choice back to "Inativo"; should that run this handler again, the first test ends
    // it.
    RgStatus->setItemIndex(1);
}

void TFrm_CotacaoMrc::BitBtn2Click()
{
    if (!DmQuiroval || !Frm_principal)
        return;
    TFrm_principal& p = *Frm_principal;
    // The QPointer becomes null if the window is destroyed while the search is open, and deleting
    // null does nothing; a plain pointer would be deleted twice.
    QPointer<QDialog> inclusao = Frm_DetalhesLinha = new TFrm_DetalhesLinha;
    inclusao->setWindowTitle(QStringLiteral("Inclusão de mensagem"));
    auto* tela = Frm_TelaCampo = new TFrm_TelaCampo;
    // The search settings live in the main window and are shared, so what an earlier search left
    // there is cleared before this one.
    p.TabelaPesquisa = QStringLiteral("Linha");
    p.CondicaoPesquisa.clear();
    p.CamposPesquisa.clear();
    p.OrdemPesquisa.clear();
    tela->setWindowTitle(QStringLiteral("Mensagem de restrição"));
    tela->DefineGeometria();
    tela->DefineQuery(DmQuiroval->Qr_Linha);
    tela->IBQuery1->close();
    tela->IBQuery1->setSql(QStringLiteral("select * from Linha "));
    tela->LimpaColunas();
    tela->AdicionaColuna(QStringLiteral("CdLinha"), QStringLiteral("Código"));
    tela->AdicionaColuna(QStringLiteral("DescrLinha"), QStringLiteral("Descrição"), 820);
    tela->CampoChave = QStringLiteral("CdLinha");
    tela->CampoDescricao = QStringLiteral("DescrLinha");
    tela->NomeTabela = QStringLiteral("Linha");
    // The search gets the edit and the label it is to fill, so the chosen code and its description
    // need no copying here.
    tela->EditDestino = Edt_CdMrs;
    tela->LabelDestino = LblDescMens;
    tela->FormInclusao = inclusao.data();
    MostraBuscaOrdenada(tela, QString());
    delete inclusao.data();
    Edt_CdMrs->setFocus();
}

// Runs the whole save in order: empty numbers become zero, pending exit work is done, the checks
// are made, the stores are chosen if it is an include, and then the inherited save starts. A
// failed step returns with the window still open and the typing kept.
void TFrm_CotacaoMrc::Btn1_SalvarGrpClick()
{
    // What leaving the edits does comes first.
    for (QLineEdit* e : {Edt_PrFrn, Edt_PrUnitAnt, Edt_PrBaseAnt})
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {Edt_EstMin, Edt_EstMax, Edt_Estoque})
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
    // Page Down saves with the focus still in the edit, so its exit has not run; without this the
    // previous value would miss the last change.
    if (focusWidget() == Edt_PrUnit)
        Edt_PrUnitExit();
    if (focusWidget() == Edt_PrBase)
        Edt_PrBaseExit();
    if (!Edt_CorExit() || !Edt_CdMrsExit())
        return;
    // The numbers are read once here just to find a bad one, so the message can come with the
    // focus on the edit at fault, before stores are asked for or anything is written.
    for (QLineEdit* e : {Edt_PrUnit, Edt_PrBase, Edt_PrFrn, Edt_PrUnitAnt, Edt_PrBaseAnt, Edt_EstMin, Edt_EstMax, Edt_Estoque}) {
        try {
            ValorDoLocal(e->text());
        } catch (const ErroDeEntrada& erro) {
            AvisoUsuario(erro.mensagem(), QStringLiteral("OK"), QStringLiteral("I"));
            e->setFocus();
            return;
        }
    }
    // Stores ticked in an earlier attempt must not be used by this one.
    lojas_.clear();
    if (Inclusao()) {
        QString contexto;
        if (Frm_principal) {
            contexto = Frm_principal->ContextoMenu;
            // The store choice depends on the menu context. If the current one is not a context of
            // stores, "Tabelas" stands in while the choice is open, and the former context is put
            // back right after, whatever the answer.
            if (!TFrm_EscolhaLocal::ContextoDeLojas(contexto))
                Frm_principal->ContextoMenu = QStringLiteral("Tabelas");
        }
        auto* escolha = Frm_EscolhaLocal = new TFrm_EscolhaLocal(this);
        ui::modal(escolha);
        const bool confirmado = escolha->ConfirmadoComOk();
        // The answer and the ticked stores are read before the choice window is deleted.
        lojas_ = escolha->LojasMarcadas();
        delete escolha;
        if (Frm_principal)
            Frm_principal->ContextoMenu = contexto;
        // Cancelling goes back to the record without a word; confirming with no store ticked is
        // told to the user below.
        if (!confirmado)
            return;
        if (lojas_.isEmpty()) {
            AvisoUsuario(QStringLiteral("Nenhuma empresa foi assinalada. O produto não foi gravado."), QStringLiteral("OK"),
                         QStringLiteral("I"));
            return;
        }
    }
    TFrame21Btn_SalvarClick();
}

void TFrm_CotacaoMrc::Btn_SalvarGrpClick()
{
    TFrame21_SairGrpClick();
}

// Inserts the packaging for one store inside the caller's transaction. The values come from the
// edits and are the same for each store; `loja` alone varies between calls. Errors are left to the
// caller, so that no store is kept without the others.
void TFrm_CotacaoMrc::InsereNoLocal(Transaction& transacao, const QString& loja)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "insert into MERLOJ (CDMRC,COR, CMPPER, CRTPER, DEVFOR, DEVPER, DTBALANCO, DTINPER, DTSLIN, DTULTRJ,"
        "DTULVND, DUAJINV, ESTFISICO, ESTMAX, ESTMIN, LOJA, PEDCLIE, PEDFORN,"
        "PRBASEVND, SDATEST, SDINEST, STATUS, TPMDREP,VNDPER, TRCPER, ULTATUAL,"
        "DESCRICAO,ABREV,CONTEUDO,UNMED,UNREFPR,PESOLIQ,CDMRS,INDIMP,PRUNIT,PRBASE,PRUNITANT,PRBASEANT,PRFRN,PRSUBS,DTINC,"
        "USUARIO,QTFABRIC,PRECOMEDIO) values (:CDMRC,:COR, :CMPPER, :CRTPER, :DEVFOR, :DEVPER, :DTBALANCO, :DTINPER, "
        ":DTSLIN, :DTULTRJ, :DTULVND, :DUAJINV, :ESTFISICO, :ESTMAX, :ESTMIN, :LOJA, :PEDCLIE, :PEDFORN, :PRBASEVND, "
        ":SDATEST, :SDINEST, :STATUS, :TPMDREP, :VNDPER, :TRCPER, :ULTATUAL, :DESCRICAO, :ABREV, :CONTEUDO, :UNMED, "
        ":UNREFPR, :PESOLIQ, :CDMRS, :INDIMP, :PRUNIT, :PRBASE, :PRUNITANT, :PRBASEANT, :PRFRN, :PRSUBS, :DTINC, "
        ":USUARIO, :QTFABRIC, :PRECOMEDIO)"));
    const QDate hoje = QDate::currentDate();
    // The movement and average columns of a new packaging start at zero, as it has no history yet.
    for (const char* zero : {"CMPPER", "CRTPER", "DEVFOR", "DEVPER", "ESTFISICO", "PEDCLIE", "PEDFORN", "PRBASEVND",
                             "SDINEST", "TPMDREP", "VNDPER", "TRCPER", "QTFABRIC", "PRECOMEDIO"})
        q.setParam(QString::fromLatin1(zero), 0);
    // Dates with nothing to record yet are null; the three below start today.
    for (const char* nulo : {"DTBALANCO", "DTULTRJ", "DTULVND", "DUAJINV"})
        q.setParam(QString::fromLatin1(nulo), QVariant());
    for (const char* dia : {"DTINPER", "DTSLIN", "ULTATUAL"})
        q.setParam(QString::fromLatin1(dia), hoje);
    q.setParam(QStringLiteral("CDMRC"), Edt_codigo->text());
    q.setParam(QStringLiteral("COR"), Edt_Cor->text());
    q.setParam(QStringLiteral("LOJA"), loja);
    q.setParam(QStringLiteral("ESTMAX"), ValorDoLocal(Edt_EstMax->text()));
    q.setParam(QStringLiteral("ESTMIN"), ValorDoLocal(Edt_EstMin->text()));
    // The opening stock is written here and not by the update in GravaRegistro.
    q.setParam(QStringLiteral("SDATEST"), ValorDoLocal(Edt_Estoque->text()));
    q.setParam(QStringLiteral("STATUS"), RgStatus->ItemIndex() == 0 ? QStringLiteral("A") : QStringLiteral("I"));
    q.setParam(QStringLiteral("DESCRICAO"), Edt_DescricaoLocal->text());
    q.setParam(QStringLiteral("ABREV"), Edt_Abrev->text());
    q.setParam(QStringLiteral("CONTEUDO"), ValorDoLocal(Edt_Conteudo->text()));
    q.setParam(QStringLiteral("UNMED"), Edt_UnMed->text());
    q.setParam(QStringLiteral("UNREFPR"), Edt_UnRefPr->text());
    q.setParam(QStringLiteral("PESOLIQ"), ValorDoLocal(Edt_PesoLiq->text()));
    q.setParam(QStringLiteral("CDMRS"), CodigoRestricao());
    q.setParam(QStringLiteral("INDIMP"), Edt_IndImp->text());
    q.setParam(QStringLiteral("PRUNIT"), ValorDoLocal(Edt_PrUnit->text()));
    q.setParam(QStringLiteral("PRBASE"), ValorDoLocal(Edt_PrBase->text()));
    q.setParam(QStringLiteral("PRUNITANT"), ValorDoLocal(Edt_PrUnitAnt->text()));
    q.setParam(QStringLiteral("PRBASEANT"), ValorDoLocal(Edt_PrBaseAnt->text()));
    q.setParam(QStringLiteral("PRFRN"), ValorDoLocal(Edt_PrFrn->text()));
    q.setParam(QStringLiteral("PRSUBS"), ValorDoLocal(Edt_PrSubs->text()));
    q.setParam(QStringLiteral("DTINC"), Dtp_Data->date());
    q.setParam(QStringLiteral("USUARIO"), Frm_principal ? Frm_principal->UsuarioAtual() : QString());
    q.execSql();
}

// Writes the record in the transaction it is given: one insert per ticked store, or one update of
// the row that was loaded. Btn1_SalvarGrpClick must have filled lojas_ first, since an empty list
// inserts nothing.
void TFrm_CotacaoMrc::GravaRegistro(Transaction& transacao)
{
    if (Inclusao()) {
        // Every ticked store, or none: a store that already has the packaging undoes the others.
        for (const QString& loja : lojas_)
            InsereNoLocal(transacao, loja);
        return;
    }
    // The update covers what can be edited in a change. Stock and key are left out, as are the
    // texts, content and weight kept in the hidden edits.
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "update MERLOJ set PRUNIT = :PRUNIT, PRBASE = :PRBASE, PRUNITANT = :PRUNITANT, PRBASEANT = :PRBASEANT, "
        "PRFRN = :PRFRN, DTINC = :DTINC, ESTMIN = :ESTMIN, ESTMAX = :ESTMAX, CDMRS = :CDMRS, STATUS = :STATUS, "
        "ULTATUAL = :ULTATUAL, USUARIO = :USUARIO where CDMRC = :OLD_CDMRC and COR = :OLD_COR and LOJA = :OLD_LOJA"));
    q.setParam(QStringLiteral("PRUNIT"), ValorDoLocal(Edt_PrUnit->text()));
    q.setParam(QStringLiteral("PRBASE"), ValorDoLocal(Edt_PrBase->text()));
    q.setParam(QStringLiteral("PRUNITANT"), ValorDoLocal(Edt_PrUnitAnt->text()));
    q.setParam(QStringLiteral("PRBASEANT"), ValorDoLocal(Edt_PrBaseAnt->text()));
    q.setParam(QStringLiteral("PRFRN"), ValorDoLocal(Edt_PrFrn->text()));
    q.setParam(QStringLiteral("DTINC"), Dtp_Data->date());
    q.setParam(QStringLiteral("ESTMIN"), ValorDoLocal(Edt_EstMin->text()));
    q.setParam(QStringLiteral("ESTMAX"), ValorDoLocal(Edt_EstMax->text()));
    q.setParam(QStringLiteral("CDMRS"), CodigoRestricao());
    q.setParam(QStringLiteral("STATUS"), RgStatus->ItemIndex() == 0 ? QStringLiteral("A") : QStringLiteral("I"));
    q.setParam(QStringLiteral("ULTATUAL"), QDate::currentDate());
    q.setParam(QStringLiteral("USUARIO"), Frm_principal ? Frm_principal->UsuarioAtual() : QString());
    q.setParam(QStringLiteral("OLD_CDMRC"), Edt_codigo->text());
    // Packaging and store come from the key as read, not from the edits, so the where clause names
    // the loaded row.
    q.setParam(QStringLiteral("OLD_COR"), chaveCor_);
    q.setParam(QStringLiteral("OLD_LOJA"), chaveLoja_);
    // Must come before execSql: once the update has run, the stored row can no longer be compared
    // with the one that was read. The query is passed with its parameters already set.
    RegistroAlterado().Confere(transacao, q);
    q.execSql();
    // No row matched the old key, so it is gone; throwing keeps the save from passing as done when
    // nothing was written.
    if (q.rowsAffected() == 0)
        throw ErroDeEntrada(QStringLiteral("Esta embalagem foi excluída desta empresa em outra estação. Nada foi gravado."));
}

// Puts the list on the saved row. After an include it looks for the current company's store, or
// the first ticked one if no company is known; after a change, for the store that was loaded.
void TFrm_CotacaoMrc::PosicionaLista(Query& lista)
{
    const QString loja = Inclusao() ? (Edt_Loja->text().isEmpty() ? lojas_.value(0) : Edt_Loja->text()) : chaveLoja_;
    // With company 01 but just 02 and 03 ticked, no row has store 01, so the second search settles
    // for the packaging in whichever store comes up.
    if (!lista.locate(QStringLiteral("CDMRC;COR;LOJA"), {Edt_codigo->text(), Edt_Cor->text(), loja}))
        lista.locate(QStringLiteral("CDMRC;COR"), {Edt_codigo->text(), Edt_Cor->text()});
}

void TFrm_CotacaoMrc::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageDown) {
        Btn1_SalvarGrpClick();
        return;
    }
    TDetalheCadastro::keyPressEvent(event);
}

// Watches the child edits to run their entry and exit work and to take keys before they do.
// Returning true consumes the key; focus events go on to the base class, so the edits still
// receive them.
bool TFrm_CotacaoMrc::eventFilter(QObject* watched, QEvent* event)
{
    // Caught here because a date edit uses Page Down to step its value, and the key would not
    // reach keyPressEvent. The window test leaves out widgets of other windows, such as a popup
    // calendar.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_PageDown &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        Btn1_SalvarGrpClick();
        return true;
    }
    // Up in the date moves back a field, as in every other edit of the record.
    if (event->type() == QEvent::KeyPress && watched == Dtp_Data && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Up) {
        // The date edit would otherwise raise the day, month or year under the cursor.
        focusPreviousChild();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == Edt_PrUnit)
            Edt_PrUnitEnter();
        else if (watched == Edt_PrBase)
            Edt_PrBaseEnter();
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup is not leaving the field: the user comes
        // back to it, so neither the exit work nor the checks run.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (watched == Edt_PrUnit)
                Edt_PrUnitExit();
            else if (watched == Edt_PrBase)
                Edt_PrBaseExit();
            else if (auto* e = qobject_cast<QLineEdit*>(watched); e && e->text().trimmed().isEmpty()) {
                if (e == Edt_EstMin || e == Edt_EstMax || e == Edt_Estoque)
                    e->setText(QStringLiteral("0"));
                else if (e == Edt_PrFrn || e == Edt_PrUnitAnt || e == Edt_PrBaseAnt)
                    e->setText(QStringLiteral("0,00"));
            }
            // These checks may show a message and move the focus, which must not happen inside a
            // focus change still under way, so they are queued until it ends. By then the window
            // may have closed, hence the visibility test.
            if (watched == Edt_Cor)
                QMetaObject::invokeMethod(this, [this] { if (isVisible()) Edt_CorExit(); }, Qt::QueuedConnection);
            else if (watched == Edt_CdMrs)
                QMetaObject::invokeMethod(this, [this] { if (isVisible()) Edt_CdMrsExit(); }, Qt::QueuedConnection);
        }
    }
    return TDetalheCadastro::eventFilter(watched, event);
}

namespace {

bool AbreCotacaoMrc(TFrm_CotacaoMrc* janela, Query* lista)
{
    // A closed list cannot be positioned, so it is handed over just when open.
    if (lista && lista->active())
        janela->QueryLista = lista;
    return ui::modal(janela) == QDialog::Accepted;
}

} // namespace

// Opens an empty record for the product and returns true if the window was accepted. The edits are
// filled before it is shown, since FormShow then decides on focus and descriptions.
bool IncluiProdutoNoLocal(const ProdutoNoLocal& produto)
{
    auto* janela = Frm_CotacaoMrc = new TFrm_CotacaoMrc;
    janela->setWindowTitle(QStringLiteral("Inclusão de produtos no local"));
    janela->PreparaInclusao(produto);
    return AbreCotacaoMrc(janela, DmQuiroval ? DmQuiroval->Qr_Merloj : nullptr);
}

// Opens the current row of `merloj` for change. It returns false without opening a window if the
// query is closed or empty, or if the row could not be read.
bool AlteraProdutoNoLocal(const ProdutoNoLocal& produto, Query& merloj)
{
    if (!merloj.active() || merloj.isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    auto* janela = Frm_CotacaoMrc = new TFrm_CotacaoMrc;
    janela->setWindowTitle(QStringLiteral("Alteração de produtos da empresa"));
    // Turns true just after the whole row is loaded, so an error halfway is noticed and a
    // half-filled record is not shown.
    bool preenchida = false;
    protegido([&] {
        janela->PreencheDaLinha(produto, merloj);
        preenchida = true;
    });
    if (!preenchida) {
        // The window was never shown, so it is deleted here; its destructor also clears
        // Frm_CotacaoMrc.
        delete janela;
        return false;
    }
    return AbreCotacaoMrc(janela, &merloj);
}
