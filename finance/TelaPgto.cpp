/*
 * Builds the form that edits one payment means (MEIOPGTO) and carries its record between controls
 * and columns. The constructor creates the controls and their starting values, Preenche overwrites
 * them from a stored row, and Valores turns them back into column values. Radio choices are stored
 * as letters by position, so the item order and the letters used on both ways must agree. The
 * chart account and the card administrator are looked up when the user leaves their edits, through
 * eventFilter and ConfereAoSair, and again in Duplicidade.
 */
#include "finance/TelaPgto.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "partners/TelaForn.h"
#include "db/BrLocale.h"
#include "core/MontaTela.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFrm_DetalhesMeio* Frm_DetalhesMeio = nullptr;

namespace {

// The letter of the chosen item, or an empty value when none is chosen.
QVariant LetraDoMeio(const TRadioGroup* grupo, const QString& letras)
{
    // The position in the group picks the letter, so the string must list the letters in the order
    // of the items: with "DCO", item 1 gives "C". No choice (-1) gives an empty value.
    const int i = grupo->ItemIndex();
    return i >= 0 && i < letras.size() ? QVariant(QString(letras.at(i))) : QVariant();
}

int IndiceDaLetraDoMeio(const QString& valor, const QString& letras)
{
    const QString v = valor.trimmed();
    // The length test is needed because indexOf finds an empty text at 0 and would also find "DC"
    // inside "DCO", and both would wrongly select the first item. A single unknown letter gives
    // -1.
    return v.size() == 1 ? static_cast<int>(letras.indexOf(v)) : -1;
}

} // namespace

// The controls come first because the settings at the end point at them, and the starting values
// come last. Preenche replaces those values when a stored record is shown.
TFrm_DetalhesMeio::TFrm_DetalhesMeio(QWidget* parent) : TDetalheCodigoDigitado(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMeio"));
    Edt_Codigo = CriaCampoDetalhe(this, QStringLiteral("Código"), QStringLiteral("Edt_Codigo"), 12, 60, 3);
    Edt_Nome = CriaCampoDetalhe(this, QStringLiteral("Descrição"), QStringLiteral("Edt_Nome"), 56, 240, 20, false);

    auto* caixaTaxa = new QGroupBox(this);
    caixaTaxa->setGeometry(16, 100, 520, 104);
    auto* rotuloTaxa = new QLabel(QStringLiteral("Taxa"), caixaTaxa);
    rotuloTaxa->setGeometry(8, 8, 80, 16);
    Edt_Taxa = new QLineEdit(caixaTaxa);
    Edt_Taxa->setObjectName(QStringLiteral("Edt_Taxa"));
    Edt_Taxa->setGeometry(8, 24, 80, 21);
    Edt_Taxa->setAlignment(Qt::AlignRight);
    new TFiltroTeclasNumero(Edt_Taxa, true);
    // Item order matters in the groups of this box: Preenche reads them with "DC", "VP" and "DCO",
    // and Valores writes the same letters by index.
    RgDebCRedito = new TRadioGroup(QString(), {QStringLiteral("Débito"), QStringLiteral("Crédito")}, caixaTaxa);
    RgDebCRedito->setObjectName(QStringLiteral("RgDebCRedito"));
    RgDebCRedito->setGeometry(100, 4, 130, 64);
    RgValorPerc = new TRadioGroup(QString(), {QStringLiteral("Valor"), QStringLiteral("Percentual")}, caixaTaxa);
    RgValorPerc->setObjectName(QStringLiteral("RgValorPerc"));
    RgValorPerc->setGeometry(240, 4, 130, 64);
    Rg_CartaoDC = new TRadioGroup(QStringLiteral("Cartão"),
                                  {QStringLiteral("Débito"), QStringLiteral("Crédito"), QStringLiteral("Outros")}, caixaTaxa);
    Rg_CartaoDC->setObjectName(QStringLiteral("Rg_CartaoDC"));
    Rg_CartaoDC->setGeometry(380, 4, 130, 84);

    // Index 0 is stored as "C" and index 1 as "R". The second makes MeioPagamento::geraTitulo
    // true, so instalments of this means become titles instead of account entries.
    RgCaixaReceber = new TRadioGroup(QString(), {QStringLiteral("Caixa"), QStringLiteral("Contas a receber / Pagar")}, this);
    RgCaixaReceber->setObjectName(QStringLiteral("RgCaixaReceber"));
    RgCaixaReceber->Item(1)->setMinimumWidth(200);
    RgCaixaReceber->Item(1)->resize(200, 18);
    RgCaixaReceber->setGeometry(16, 212, 240, 64);

    auto* caixaMensagem = new QGroupBox(QStringLiteral("Mensagem padrão no contas corrente"), this);
    caixaMensagem->setGeometry(268, 212, 268, 64);
    Edt_Mensagem = new QLineEdit(caixaMensagem);
    Edt_Mensagem->setObjectName(QStringLiteral("Edt_Mensagem"));
    Edt_Mensagem->setGeometry(8, 26, 250, 21);
    Edt_Mensagem->setMaxLength(20);
    ForcaMaiusculas(Edt_Mensagem);

    auto* caixaPlano = new QGroupBox(QStringLiteral("Plano de contas"), this);
    caixaPlano->setGeometry(16, 284, 520, 104);
    Edt_PlanoDeContas = new QLineEdit(caixaPlano);
    Edt_PlanoDeContas->setObjectName(QStringLiteral("Edt_PlanoDeContas"));
    Edt_PlanoDeContas->setGeometry(8, 22, 110, 21);
    // With an input mask, the literal characters of the mask stay in text() even when nothing is
    // typed. Code that needs the account or tests for an empty one must go through plano().
    Edt_PlanoDeContas->setInputMask(kMascaraPlano);
    new TFiltroTeclasNumero(Edt_PlanoDeContas, true);
    BtnPlano = new QPushButton(QStringLiteral("..."), caixaPlano);
    BtnPlano->setObjectName(QStringLiteral("BtnPlano"));
    BtnPlano->setGeometry(122, 22, 24, 21);
    // Without a focus policy a click leaves the focus in the edit, so opening the search does not
    // set off the check made on leaving it.
    BtnPlano->setFocusPolicy(Qt::NoFocus);
    LblPlano = new QLabel(caixaPlano);
    LblPlano->setObjectName(QStringLiteral("LblPlano"));
    LblPlano->setGeometry(152, 22, 360, 21);
    // The table holds the addresses of the member pointers, so the loop both creates the three
    // edits and fills Edt_Tef, Edt_Pdv and Edt_Troco. A new flag needs a row here, its member, and
    // its lines in Preenche and Valores.
    const struct {
        QLineEdit** edit;
        const char* nome;
        const char* rotulo;
        int esquerda;
    } bandeiras[] = {{&Edt_Tef, "Edt_Tef", "Tef", 8}, {&Edt_Pdv, "Edt_Pdv", "PAF-ECF", 88}, {&Edt_Troco, "Edt_Troco", "Troco", 168}};
    for (const auto& b : bandeiras) {
        auto* rotulo = new QLabel(QString::fromUtf8(b.rotulo), caixaPlano);
        rotulo->setGeometry(b.esquerda, 52, 70, 16);
        auto* edit = new QLineEdit(caixaPlano);
        edit->setObjectName(QString::fromLatin1(b.nome));
        edit->setGeometry(b.esquerda, 68, 30, 21);
        edit->setMaxLength(1);
        ForcaMaiusculas(edit);
        *b.edit = edit;
    }
    // The fiscal file names the card operations by the administrator that settles them.
    auto* caixaAdministradora = new QGroupBox(QStringLiteral("Administradora do cartão"), this);
    caixaAdministradora->setGeometry(16, 396, 520, 56);
    Edt_Administradora = new QLineEdit(caixaAdministradora);
    Edt_Administradora->setObjectName(QStringLiteral("Edt_Administradora"));
    Edt_Administradora->setGeometry(8, 24, 80, 21);
    // Nine digits at most, so the largest code, 999999999, still fits a 32-bit integer.
    Edt_Administradora->setMaxLength(9);
    new TFiltroTeclasNumero(Edt_Administradora, false);
    BtnAdministradora = new QPushButton(QStringLiteral("..."), caixaAdministradora);
    BtnAdministradora->setObjectName(QStringLiteral("BtnAdministradora"));
    BtnAdministradora->setGeometry(92, 24, 24, 21);
    BtnAdministradora->setFocusPolicy(Qt::NoFocus);
    LblAdministradora = new QLabel(caixaAdministradora);
    LblAdministradora->setObjectName(QStringLiteral("LblAdministradora"));
    LblAdministradora->setGeometry(122, 24, 390, 21);
    // The frame sits below the last box, which ends at 396 + 56 = 452, and closes the form at 460
    // + 49 = 509. A taller layout has to move these numbers together.
    TFrame21->setGeometry(0, 460, 611, 49);
    resize(611, 509);
    connect(BtnPlano, &QPushButton::clicked, this, &TFrm_DetalhesMeio::BtnPlanoClick);
    connect(BtnAdministradora, &QPushButton::clicked, this, [this] {
        protegido([&] {
            BuscaFornecedores(Edt_Administradora, LblAdministradora, SelecaoFornec::Todos,
                              QStringLiteral("Inclusão de outros fornecedores"), true);
        });
        // The focus goes back to the edit after the search, so leaving it later checks the code
        // like a typed one.
        Edt_Administradora->setFocus();
    });

    // The key column named here is also the one PosicionaLista searches by, with the text of
    // Edt_Codigo, so it must stay the column Valores fills from that edit.
    Tabela = QStringLiteral("MEIOPGTO");
    CampoChave = QStringLiteral("CDMPG");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    MensagemChaveExistente = QStringLiteral("Meio de pagamento já cadastrado");
    Campos = {{Edt_Codigo, QStringLiteral("CDMPG")}, {Edt_Nome, QStringLiteral("DESCRMEIO")},
              {Edt_Mensagem, QStringLiteral("MENSAGEM")}};
    SetaAcimaVolta = true;
    // The list query belongs to the data module, so it is taken just when the module exists.
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_MeioPg;

    // What an inclusion starts with.
    Edt_Taxa->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {Edt_Tef, Edt_Pdv, Edt_Troco})
        e->setText(QStringLiteral("N"));
    // Index 1 is the receivable and payable choice, and index 2 in the next line is "Outros", the
    // same kind Preenche falls back to.
    RgCaixaReceber->setItemIndex(1);
    Rg_CartaoDC->setItemIndex(2);
}

TFrm_DetalhesMeio::~TFrm_DetalhesMeio()
{
    // The global is cleared just when it points to this object, so destroying one form does not
    // drop the pointer to another.
    if (Frm_DetalhesMeio == this)
        Frm_DetalhesMeio = nullptr;
}

// Returns the bare digits without the mask. Lookups, empty tests and the stored CDPLAN all use
// this form of the code.
QString TFrm_DetalhesMeio::plano() const
{
    return DigitosDoPlano(Edt_PlanoDeContas->displayText());
}

// The edits are filled before the two labels because plano() and NomeDaAdministradora read the
// codes from the edits, not from the record.
void TFrm_DetalhesMeio::Preenche(const DataSet& meio)
{
    auto texto = [&](const char* campo) { return meio.fieldByName(QString::fromLatin1(campo)).asString(); };
    Edt_Codigo->setText(texto("CDMPG"));
    Edt_Nome->setText(texto("DESCRMEIO"));
    Edt_Taxa->setText(br::formatFloat(QStringLiteral(",0.00"), meio.fieldByName(QStringLiteral("TAXA")).asFloat()));
    // An empty column selects nothing, which is what Valores leaves in DEBCREDITO and PERCVALOR
    // for a means without a fee.
    RgDebCRedito->setItemIndex(IndiceDaLetraDoMeio(texto("DEBCREDITO"), QStringLiteral("DC")));
    RgValorPerc->setItemIndex(IndiceDaLetraDoMeio(texto("PERCVALOR"), QStringLiteral("VP")));
    // An empty or unknown card kind shows "Outros".
    const int cartao = IndiceDaLetraDoMeio(texto("CARTAODC"), QStringLiteral("DCO"));
    Rg_CartaoDC->setItemIndex(cartao >= 0 ? cartao : 2);
    const QString finalidade = texto("FINMEIO").trimmed();
    RgCaixaReceber->setItemIndex(finalidade == QLatin1String("C") ? 0 : finalidade == QLatin1String("R") ? 1 : -1);
    Edt_Mensagem->setText(texto("MENSAGEM"));
    Edt_PlanoDeContas->setText(FormataPlano(texto("CDPLAN").trimmed()));
    Edt_Tef->setText(texto("TEF"));
    Edt_Pdv->setText(texto("PDV"));
    Edt_Troco->setText(texto("TROCO"));
    Edt_Administradora->setText(texto("CDADMCARTAO"));
    protegido([&] {
        LblPlano->setText(DescricaoDoPlano(plano()));
        LblAdministradora->setText(NomeDaAdministradora());
    });
}

// An empty result covers a blank code, an absent data module, a code not found and a supplier
// whose name is blank. Callers that must tell a blank code from an unknown one test the edit
// first, as Duplicidade does.
QString TFrm_DetalhesMeio::NomeDaAdministradora() const
{
    const QString codigo = Edt_Administradora->text().trimmed();
    if (codigo.isEmpty() || !DmQuiroval)
        return QString();
    return BuscaCampoNumerico(QStringLiteral("Razao"), QStringLiteral("CdFrn"), QStringLiteral("Fornec"),
                              DmQuiroval->DbQuiroval, codigo)
        .trimmed();
}

bool TFrm_DetalhesMeio::Edt_AdministradoraExit()
{
    return ConfereAoSair(Edt_Administradora, LblAdministradora, [this] { return NomeDaAdministradora(); },
                         QStringLiteral("O código da administradora do cartão não foi encontrado."));
}

bool TFrm_DetalhesMeio::eventFilter(QObject* watched, QEvent* event)
{
    // The check is queued so that it runs after the focus change has finished, since it may open a
    // message and move the focus back. SaidaDoUsuario is asked at once because the event does not
    // outlive this call. By the time the queued call runs the form may be hidden, hence isVisible;
    // if it was destroyed, Qt drops the call.
    if (watched == Edt_PlanoDeContas && event->type() == QEvent::FocusOut && !avisando_) {
        if (SaidaDoUsuario(event))
            QMetaObject::invokeMethod(this, [this] { if (isVisible()) Edt_PlanoDeContasExit(); }, Qt::QueuedConnection);
    }
    if (watched == Edt_Administradora && event->type() == QEvent::FocusOut && !avisando_) {
        if (SaidaDoUsuario(event))
            QMetaObject::invokeMethod(this, [this] { if (isVisible()) Edt_AdministradoraExit(); }, Qt::QueuedConnection);
    }
    // The event is passed on in every case, so the edits still handle their own loss of focus.
    return TDetalheCodigoDigitado::eventFilter(watched, event);
}

bool TFrm_DetalhesMeio::Edt_PlanoDeContasExit()
{
    // The last argument says whether the account is blank, because the masked text itself may look
    // filled when no digit was typed.
    return ConfereAoSair(Edt_PlanoDeContas, LblPlano, [this] { return DescricaoDoPlano(plano()); },
                         QStringLiteral("o código do plano de contas não foi encontrado."), plano().isEmpty());
}

// Checks a code against its description and returns whether the user may move on. A blank code
// passes and clears the label; a found one passes and shows its description; an unknown one or a
// failed lookup returns false with the focus back in the edit.
bool TFrm_DetalhesMeio::ConfereAoSair(QLineEdit* edit, QLabel* rotulo, const std::function<QString()>& descricao,
                                      const QString& mensagem, bool vazio)
{
    if (vazio || edit->text().trimmed().isEmpty()) {
        rotulo->clear();
        return true;
    }
    QString texto;
    // Keeps a failed lookup apart from an unknown code: the error has already been reported, so
    // the "not found" message would be a second and misleading one.
    bool falhou = false;
    try {
        texto = descricao();
    } catch (const std::exception& e) {
        TrataErro(e);
        falhou = true;
    }
    // Set even when the text is empty, so the description of the previous code does not remain
    // beside a wrong one.
    rotulo->setText(texto);
    if (!texto.isEmpty())
        return true;
    if (!falhou) {
        // While the message is open, a loss of focus in either checked edit queues no further
        // check, which would otherwise stack a second message.
        avisando_ = true;
        AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
        avisando_ = false;
    }
    edit->setFocus();
    return false;
}

void TFrm_DetalhesMeio::BtnPlanoClick()
{
    protegido([&] { AbreBuscaPlano(Edt_PlanoDeContas, LblPlano); });
}

// Returns the message of the first test that fails, mostly with the focus moved to the field at
// fault, or an empty text when all pass. The tests for blank fields come before the ones that
// query the database.
QString TFrm_DetalhesMeio::Duplicidade()
{
    const std::optional<double> taxa = LeNumeroDigitado(Edt_Taxa->text());
    if (!taxa) {
        Edt_Taxa->setFocus();
        return QStringLiteral("A taxa digitada não é um número válido.");
    }
    // Valores treats any index but 0 as "C" or "P", so a missing choice would be stored as if it
    // had been made. With a positive rate this test and the next prevent that.
    if (*taxa > 0 && RgDebCRedito->ItemIndex() < 0)
        return QStringLiteral("Informe se a taxa é débito ou crédito.");
    if (*taxa > 0 && RgValorPerc->ItemIndex() < 0)
        return QStringLiteral("Informe se a taxa é valor ou percentual.");
    if (Edt_Codigo->text().trimmed().isEmpty()) {
        Edt_Codigo->setFocus();
        return QStringLiteral("O campo código não pode ser deixado em branco.");
    }
    if (plano().isEmpty()) {
        Edt_PlanoDeContas->setFocus();
        return QStringLiteral("O plano de contas não pode ser deixado em branco.");
    }
    if (Edt_Nome->text().trimmed().isEmpty()) {
        Edt_Nome->setFocus();
        return QStringLiteral("O campo descrição não pode ser deixado em branco.");
    }
    // A code saved without leaving its edit is tested here too: postings read the means' account.
    if (DescricaoDoPlano(plano()).isEmpty()) {
        Edt_PlanoDeContas->setFocus();
        return QStringLiteral("o código do plano de contas não foi encontrado.");
    }
    // The administrator is optional: a blank code passes, and a typed one must lead to a name.
    if (!Edt_Administradora->text().trimmed().isEmpty() && NomeDaAdministradora().isEmpty()) {
        Edt_Administradora->setFocus();
        return QStringLiteral("O código da administradora do cartão não foi encontrado.");
    }
    return QString();
}

QVariantMap TFrm_DetalhesMeio::Valores()
{
    // A text that is no number counts as 0 here; the message about it comes from Duplicidade.
    const double taxa = LeNumeroDigitado(Edt_Taxa->text()).value_or(0);
    // Without a positive rate, TAXA is stored as 0 and both letters as NULL. A rate of 2,50 with
    // "Débito" and "Percentual" stores 2.5, "D" and "P", which taxaDaParcela turns into a fee of
    // 2,50 on an instalment of 100,00.
    const bool comTaxa = taxa > 0;
    // No choice comes back as an empty value, and the map stores "O" for it, in line with what
    // Preenche shows for an empty column.
    const QVariant cartao = LetraDoMeio(Rg_CartaoDC, QStringLiteral("DCO"));
    // The keys are column names of MEIOPGTO. A blank administrator is stored as NULL and a typed
    // one as a number, while the chart account goes in as digits without its mask.
    return {
        {QStringLiteral("CDMPG"), Edt_Codigo->text()},
        {QStringLiteral("DESCRMEIO"), Edt_Nome->text()},
        {QStringLiteral("TAXA"), comTaxa ? taxa : 0.0},
        {QStringLiteral("FINMEIO"), RgCaixaReceber->ItemIndex() == 0 ? QStringLiteral("C") : QStringLiteral("R")},
        {QStringLiteral("CDPLAN"), plano()},
        {QStringLiteral("MENSAGEM"), Edt_Mensagem->text()},
        {QStringLiteral("DEBCREDITO"), comTaxa ? QVariant(QString(RgDebCRedito->ItemIndex() == 0 ? u'D' : u'C')) : QVariant()},
        {QStringLiteral("PERCVALOR"), comTaxa ? QVariant(QString(RgValorPerc->ItemIndex() == 0 ? u'V' : u'P')) : QVariant()},
        {QStringLiteral("TEF"), Edt_Tef->text()},
        {QStringLiteral("PDV"), Edt_Pdv->text()},
        {QStringLiteral("TROCO"), Edt_Troco->text()},
        {QStringLiteral("CARTAODC"), cartao.isNull() ? QVariant(QStringLiteral("O")) : cartao},
        {QStringLiteral("CDADMCARTAO"), Edt_Administradora->text().trimmed().isEmpty()
                                            ? QVariant()
                                            : QVariant(Edt_Administradora->text().trimmed().toLongLong())},
    };
}

// Moves the list to the row whose key equals the code in the edit, the same untrimmed text Valores
// stores.
void TFrm_DetalhesMeio::PosicionaLista(Query& lista)
{
    lista.locate(CampoChave, Edt_Codigo->text());
}
