/*
 * Builds the settings dialog in code and edits one PARAMETROSPDV row through the data module's
 * shared query. The first show reads the store code, opens the row in cached editing and fills the
 * controls; OK copies the changed controls back, applies them and commits, while every way of
 * cancelling drops the cached edit. A single table of control and column pairs drives both reading
 * and writing, so the two directions cannot drift apart. The row has to stay in edit state for as
 * long as the form can still be saved.
 */
#include "core/config.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

TfrmConfig* frmConfig = nullptr;

namespace {

// A path column of the row holds this many characters.
constexpr int kTamanhoCaminho = 50;

// Puts the caption at `topo` and the edit 16 pixels lower, even when there is no caption. That is
// how the second address line sits under the first: at 52 the first edit spans 68 to 89, and at 75
// the second starts at 91.
QLineEdit* Campo(QWidget* pagina, const QString& rotulo, const char* nome, int topo, int largura, int limite)
{
    if (!rotulo.isEmpty()) {
        auto* legenda = new QLabel(rotulo, pagina);
        legenda->setGeometry(16, topo, largura, 16);
    }
    auto* edit = new QLineEdit(pagina);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setGeometry(16, topo + 16, largura, 21);
    edit->setMaxLength(limite);
    return edit;
}

QCheckBox* Caixa(QWidget* pagina, const QString& texto, const char* nome, int esquerda, int topo)
{
    auto* c = new QCheckBox(texto, pagina);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(esquerda, topo, 180, 20);
    return c;
}

QPushButton* BotaoFigura(QWidget* pagina, const char* nome, int topo)
{
    auto* b = new QPushButton(QStringLiteral("..."), pagina);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(392, topo + 16, 25, 21);
    return b;
}

// The form's text and check controls with their columns.
struct Ligacao {
    QWidget* controle;
    const char* coluna;
};

} // namespace

TfrmConfig::TfrmConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfig"));
    // The form frees itself when it closes, so nobody may keep using a pointer to it afterwards;
    // the destructor clears frmConfig for that reason.
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    setWindowTitle(QStringLiteral("Configuração do Sistema"));
    resize(450, 330);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 434, 270);
    // The pages are created without a parent; addTab hands them to the tab widget, which then
    // deletes them with the form.
    TabEmpresa = new QWidget;
    TabSistema = new QWidget;
    TabAnuncios = new QWidget;
    TabMensagem = new QWidget;
    PageControl1->addTab(TabEmpresa, QStringLiteral("Empresa"));
    PageControl1->addTab(TabSistema, QStringLiteral("Sistema"));
    PageControl1->addTab(TabAnuncios, QStringLiteral("Anúncios"));
    PageControl1->addTab(TabMensagem, QStringLiteral("Mensagem"));

    Edt_EmpresaBoleto = Campo(TabEmpresa, QStringLiteral("Nome da Empresa"), "Edt_EmpresaBoleto", 8, 400, 48);
    Edt_End1Boleto = Campo(TabEmpresa, QStringLiteral("Endereço da Empresa"), "Edt_End1Boleto", 52, 400, 48);
    Edt_End2Boleto = Campo(TabEmpresa, QString(), "Edt_End2Boleto", 75, 400, 48);
    Edt_Cnpj = Campo(TabEmpresa, QStringLiteral("CNPJ"), "Edt_Cnpj", 120, 180, 18);
    Edt_Ie = Campo(TabEmpresa, QStringLiteral("Inscrição Estadual"), "Edt_Ie", 164, 180, 11);

    auto* rotuloPorta = new QLabel(QStringLiteral("Porta da Impressora Fiscal"), TabSistema);
    rotuloPorta->setGeometry(16, 8, 200, 16);
    Cmb_Porta = new QComboBox(TabSistema);
    Cmb_Porta->setObjectName(QStringLiteral("Cmb_Porta"));
    Cmb_Porta->setGeometry(16, 24, 100, 22);
    Cmb_Porta->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")});
    // Editable, so that a port the terminal was given elsewhere survives a save untouched.
    Cmb_Porta->setEditable(true);
    // The combo has a line edit only once it is editable, so this must come after setEditable.
    Cmb_Porta->lineEdit()->setMaxLength(4);
    Edt_Logotipo = Campo(TabSistema, QStringLiteral("Logotipo"), "Edt_Logotipo", 52, 370, kTamanhoCaminho);
    Btn_Logotipo = BotaoFigura(TabSistema, "Btn_Logotipo", 52);
    Chk_ModoTreino = Caixa(TabSistema, QStringLiteral("Modo Treinamento"), "Chk_ModoTreino", 16, 104);
    Chk_ModoRapido = Caixa(TabSistema, QStringLiteral("Modo de Venda Rápida"), "Chk_ModoRapido", 16, 128);
    Chk_Colunas40 = Caixa(TabSistema, QStringLiteral("Imp. 40 colunas"), "Chk_Colunas40", 16, 152);
    Chk_ClienteNaVenda = Caixa(TabSistema, QStringLiteral("Incluir cliente na venda"), "Chk_ClienteNaVenda", 216, 104);
    Chk_Gaveta = Caixa(TabSistema, QStringLiteral("Gaveta"), "Chk_Gaveta", 216, 128);
    Chk_Balanca = Caixa(TabSistema, QStringLiteral("Balança"), "Chk_Balanca", 216, 152);

    for (int i = 0; i < 5; ++i) {
        const int topo = 8 + i * 44;
        // The names are held in local byte arrays because Campo and BotaoFigura take a plain
        // pointer, which has to stay valid during the call. With i = 0 they are "Edt_Anuncio1" and
        // "Btn_Anuncio1".
        const QByteArray edit = "Edt_Anuncio" + QByteArray::number(i + 1);
        const QByteArray botao = "Btn_Anuncio" + QByteArray::number(i + 1);
        Edt_Anuncio[i] = Campo(TabAnuncios, QStringLiteral("Anúncio %1").arg(i + 1), edit.constData(), topo, 370, kTamanhoCaminho);
        Btn_Anuncio[i] = BotaoFigura(TabAnuncios, botao.constData(), topo);
        // The index is captured by value, so each button keeps its own edit after the loop has
        // moved on.
        connect(Btn_Anuncio[i], &QPushButton::clicked, this, [this, i] { EscolheFigura(Edt_Anuncio[i]); });
    }
    Edt_Mensagem = Campo(TabMensagem, QString(), "Edt_Mensagem", 16, 400, 36);

    Btn_Ok = new QPushButton(QStringLiteral("OK"), this);
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Ok->setGeometry(270, 290, 80, 28);
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    Btn_Cancelar->setGeometry(360, 290, 80, 28);
    // Neither button is auto-default, so Enter in a text field does not save or cancel the form.
    Btn_Ok->setAutoDefault(false);
    Btn_Cancelar->setAutoDefault(false);
    connect(Btn_Logotipo, &QPushButton::clicked, this, [this] { EscolheFigura(Edt_Logotipo); });
    connect(Btn_Ok, &QPushButton::clicked, this, &TfrmConfig::Btn_OkClick);
    connect(Btn_Cancelar, &QPushButton::clicked, this, &TfrmConfig::Btn_CancelarClick);

    PageControl1->setCurrentWidget(TabSistema);
}

TfrmConfig::~TfrmConfig()
{
    // Clears the global only when it still points here; a newer form may already have taken it.
    if (frmConfig == this)
        frmConfig = nullptr;
}

// The query belongs to the data module and is shared, so the form closes it on cancel but never
// deletes it. The data module must exist before the form is shown.
Query& TfrmConfig::qr() const
{
    return *DmQuiroval->Qr_ParametrosPdv;
}

void TfrmConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it reappears. Loading again would overwrite what the
    // user has typed, so only the first one loads.
    if (mostrado_)
        return;
    mostrado_ = true;
    FormShow();
}

void TfrmConfig::FormShow()
{
    if (Frm_principal) {
        const QRect dono = Frm_principal->frameGeometry();
        move(dono.center() - rect().center());
    }
    // Without the main window the store code stays empty, and Btn_OkClick then refuses to save.
    loja_ = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    try {
        AbreRegistro();
        PreencheControles();
    }
    catch (const std::exception& e) {
        TrataErro(e);
        // Without its row the form has nothing to edit.
        QMetaObject::invokeMethod(this, [this] { Btn_CancelarClick(); }, Qt::QueuedConnection);
    }
}

// Only the current store's row: the key says which terminals read it.
void TfrmConfig::AbreRegistro()
{
    Query& q = qr();
    q.close();
    // Changes stay in memory until applyUpdates, which is what lets Cancelar drop them without
    // touching the database.
    q.setCachedUpdates(true);
    q.setSql(QStringLiteral("select * from PARAMETROSPDV where CDLOJA = :CDLOJA"));
    q.setParam(QStringLiteral("CDLOJA"), loja_);
    q.open();
    q.first();
    q.edit();
}

namespace {

// The one list used by both PreencheControles and CopiaControles: a pair added here is read and
// saved with no other change. The column must exist in PARAMETROSPDV, and the control must be a
// kind ValorDoControle knows.
QList<Ligacao> Ligacoes(const TfrmConfig& f)
{
    return {{f.Edt_EmpresaBoleto, "EMPRESABOLETO"},
            {f.Edt_End1Boleto, "END1BOLETO"},
            {f.Edt_End2Boleto, "END2BOLETO"},
            {f.Edt_Cnpj, "CNPJ"},
            {f.Edt_Ie, "IE"},
            {f.Cmb_Porta, "PORTA"},
            {f.Edt_Logotipo, "LOGOTIPO"},
            {f.Chk_ModoTreino, "MODOTREINO"},
            {f.Chk_ModoRapido, "MODORAPIDO"},
            {f.Chk_Colunas40, "COLUNAS40"},
            {f.Chk_ClienteNaVenda, "CLIENTENAVENDA"},
            {f.Chk_Gaveta, "GAVETA"},
            {f.Chk_Balanca, "BALANCA"},
            {f.Edt_Anuncio[0], "ANUNCIO1"},
            {f.Edt_Anuncio[1], "ANUNCIO2"},
            {f.Edt_Anuncio[2], "ANUNCIO3"},
            {f.Edt_Anuncio[3], "ANUNCIO4"},
            {f.Edt_Anuncio[4], "ANUNCIO5"},
            {f.Edt_Mensagem, "MENSAGEM"}};
}

// Gives the control's content in the form its column stores. Whatever is neither a check box nor a
// combo is cast to a line edit unchecked, so a new kind of control needs its own branch before the
// last line.
QString ValorDoControle(const QWidget* w)
{
    if (const auto* c = qobject_cast<const QCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return static_cast<const QLineEdit*>(w)->text();
}

} // namespace

void TfrmConfig::PreencheControles()
{
    for (const Ligacao& l : Ligacoes(*this)) {
        const QString valor = qr().fieldByName(QString::fromLatin1(l.coluna)).asString();
        // Only "S" checks a box; "N", an empty column or any other text leaves it unchecked.
        if (auto* c = qobject_cast<QCheckBox*>(l.controle))
            c->setChecked(valor == QLatin1String("S"));
        else if (auto* c = qobject_cast<QComboBox*>(l.controle))
            c->setEditText(valor);
        else
            static_cast<QLineEdit*>(l.controle)->setText(valor);
    }
}

// A control left as it was read leaves its column as it was (an empty column stays empty rather
// than becoming "N" or a blank text); a changed one writes what it shows.
void TfrmConfig::CopiaControles()
{
    Query& q = qr();
    for (const Ligacao& l : Ligacoes(*this)) {
        Field& campo = q.fieldByName(QString::fromLatin1(l.coluna));
        const QString lido = campo.asString();
        const QString atual = ValorDoControle(l.controle);
        const bool caixa = qobject_cast<QCheckBox*>(l.controle) != nullptr;
        // Check boxes are compared as yes or no, not as text: an empty column and an unchecked box
        // give "" and "N", which differ as text but both mean not "S", so nothing is written.
        // Other controls are compared character by character.
        const bool mudou = caixa ? (atual == QLatin1String("S")) != (lido == QLatin1String("S")) : atual != lido;
        // A text the user has cleared is stored as null, not as an empty string.
        if (mudou)
            campo = atual.isEmpty() ? QVariant() : QVariant(atual);
    }
    // The key is set on every save, so a row that is new for this store gets its CDLOJA too.
    q.fieldByName(QStringLiteral("CDLOJA")) = loja_;
}

// Saves in two stages, each with its own way back: first the cached row is applied, then the main
// window commits. Only when both pass does the form close; otherwise the query is put back into
// editing, because the next OK assigns to its fields again.
void TfrmConfig::Btn_OkClick()
{
    if (loja_.isEmpty()) {
        AvisoUsuario(QStringLiteral("Selecione uma empresa"), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    Query& q = qr();
    try {
        CopiaControles();
        q.applyUpdates();
    }
    catch (const std::exception&) {
        ui::message(QCoreApplication::applicationName(), QStringLiteral("deu erro na gravação"), ui::Icon::None);
        // Nothing was written; the typed values stay on screen for another try or a Cancel.
        protegido([&] {
            // Dropping the cached changes brings back the values as read, so on the next try
            // CopiaControles again sees the typed ones as changed. The row is put into editing
            // only if the cancel took it out of that state.
            q.cancelUpdates();
            if (q.state() != Query::State::Edit && q.state() != Query::State::Insert)
                q.edit();
        });
        return;
    }
    if (Frm_principal && !Frm_principal->GravaBanco()) {
        // The commit was refused and rolled back: the row is read again, the typed values stay.
        protegido([&] { AbreRegistro(); });
        return;
    }
    // Marks the edit as finished, so a later Descarta leaves the shared query alone.
    encerrado_ = true;
    accept();
}

// Runs its work once: the flag is set before the query is touched, so a second call returns at
// once, even if the first one failed partway. A query that never opened is left as it is.
void TfrmConfig::Descarta()
{
    if (encerrado_)
        return;
    encerrado_ = true;
    Query& q = qr();
    if (q.active())
        protegido([&] {
            q.cancelUpdates();
            q.close();
        });
}

void TfrmConfig::Btn_CancelarClick()
{
    Descarta();
    // Calls the base class directly; the form's own reject comes back to this method and would
    // recurse without end.
    QDialog::reject();
}

// Esc and the window's close button arrive here, so they discard the edit just as Cancelar does.
void TfrmConfig::reject()
{
    Btn_CancelarClick();
}

void TfrmConfig::EscolheFigura(QLineEdit* campo)
{
    const QString escolhido = ui::openFileName(this, QStringLiteral("Abrir figura"), QString(),
                                               QStringLiteral("Figuras (*.bmp *.jpg *.jpeg *.gif *.png *.ico *.wmf *.emf)"));
    if (escolhido.isEmpty())
        return;
    // The terminals read the path as the workstations write it.
    const QString caminho = caminhos::windows(escolhido);
    // Checked here because the edit would silently cut a longer text to its limit and leave a path
    // to no file. Exactly 50 characters still pass, and the length counted is that of the
    // converted path.
    if (caminho.size() > kTamanhoCaminho) {
        AvisoUsuario(QStringLiteral("O caminho da figura tem mais de %1 caracteres.").arg(kTamanhoCaminho), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    campo->setText(caminho);
}
