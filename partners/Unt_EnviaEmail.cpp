/*
 * Lets the user choose clients from a list and opens the e-mail program with the chosen addresses.
 * On first showing, LeSelecao copies the rows of the shared query IbqAux into linhas_, and those
 * with a valid address go into an in-memory table behind the grid. The birthday search rebuilds
 * that table from linhas_, so the query is not read again. Marks live only in the table's Clica
 * column, where "X" means chosen and empty means not. Whoever opens the dialog must have IbqAux
 * open with the client selection before it is shown.
 */
#include "partners/Unt_EnviaEmail.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "partners/RelatoriosClientes.h"
#include "db/BrLocale.h"
#include "platform/Links.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

TFrm_EnviaEmail* Frm_EnviaEmail = nullptr;

TFrm_EnviaEmail::TFrm_EnviaEmail(QWidget* parent) : QDialog(parent), ClientDataSet(std::make_unique<MemTable>())
{
    setObjectName(QStringLiteral("Frm_EnviaEmail"));
    setWindowTitle(QStringLiteral("Enviar E-mail para clientes"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(860, 600);
    new TGuardaJanela(this);

    Panel1 = new QLabel(QStringLiteral("Clientes com email cadastrado"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setGeometry(0, 0, 860, 32);
    QFont f = Panel1->font();
    f.setBold(true);
    f.setPointSize(12);
    Panel1->setFont(f);

    auto* rotulo = new QLabel(QStringLiteral("Pesquisar nome"), this);
    rotulo->setGeometry(8, 40, 200, 17);
    Edt_nome = new QLineEdit(this);
    Edt_nome->setObjectName(QStringLiteral("Edt_nome"));
    Edt_nome->setGeometry(8, 58, 420, 23);
    Edt_nome->setMaxLength(60);
    // textEdited fires only for changes made by the user, so the setText inside does not call this
    // again. textChanged below does fire for both, so the search also follows the upper-case text.
    connect(Edt_nome, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != br::maiusculas(t))
            Edt_nome->setText(br::maiusculas(t));
    });
    connect(Edt_nome, &QLineEdit::textChanged, this, [this] { protegido([&] { Edt_nomeChange(); }); });

    ClientDataSet->addFieldDef(QStringLiteral("Nome"), FieldType::String, 40);
    // The whole address of the client's column: a cut address would go to someone else.
    ClientDataSet->addFieldDef(QStringLiteral("email"), FieldType::String, 50);
    ClientDataSet->addFieldDef(QStringLiteral("Clica"), FieldType::String, 1);
    ClientDataSet->addFieldDef(QStringLiteral("Aniversario"), FieldType::Date);
    ClientDataSet->addFieldDef(QStringLiteral("Tipo"), FieldType::String, 1);
    // The fields have to be defined before the table is created, and the table has to exist before
    // the model and the grid are attached to it.
    ClientDataSet->createDataSet();
    ClientDataSet->setDisplayFormat(QStringLiteral("Aniversario"), QStringLiteral("dd/mm/yyyy"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(8, 88, 844, 400);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Modelo = new DataSetModel(ClientDataSet.get(), this);
    Modelo->setColumns({QStringLiteral("Clica"), QStringLiteral("Nome"), QStringLiteral("email"), QStringLiteral("Aniversario"),
                        QStringLiteral("Tipo")},
                       {QStringLiteral("Marca"), QStringLiteral("Cliente"), QStringLiteral("Email"), QString::fromUtf8("Aniversário"),
                        QStringLiteral("F/J")});
    DBGrid1->setModel(Modelo);
    Modelo->bindView(DBGrid1);
    DBGrid1->verticalHeader()->hide();
    // The column numbers follow the order given to setColumns: 0 is the mark, 1 the name, 2 the
    // address, 3 the birthday and 4 the person type.
    for (auto [coluna, largura] : {std::pair{0, 45}, {1, 329}, {2, 318}, {3, 105}, {4, 35}})
        DBGrid1->setColumnWidth(coluna, largura);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { protegido([&] { DBGrid1DblClick(); }); });

    GroupBox1 = new QGroupBox(QString::fromUtf8("Pesquisar dia/mês entre "), this);
    GroupBox1->setGeometry(8, 494, 330, 56);
    const auto diaMes = [this](const char* nome, int x) {
        auto* e = new QLineEdit(GroupBox1);
        e->setObjectName(QString::fromLatin1(nome));
        // Takes two digits, a slash and two digits, with "_" shown for each place not yet filled.
        // The mask does not check that day and month exist.
        e->setInputMask(QStringLiteral("99/99;_"));
        e->setGeometry(x, 22, 60, 23);
        return e;
    };
    Datai = diaMes("Datai", 10);
    auto* e = new QLabel(QStringLiteral("E"), GroupBox1);
    e->setGeometry(78, 25, 12, 17);
    Dataf = diaMes("Dataf", 94);
    BtnPesquisa = new QPushButton(QStringLiteral("Pesquisar"), GroupBox1);
    BtnPesquisa->setObjectName(QStringLiteral("BtnPesquisa"));
    BtnPesquisa->setGeometry(170, 20, 100, 27);
    connect(BtnPesquisa, &QPushButton::clicked, this, [this] { protegido([&] { BtnPesquisaClick(); }); });

    SpeedButton2 = new QPushButton(QStringLiteral("Marcar todos"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setGeometry(560, 514, 140, 27);
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { protegido([&] { SpeedButton2Click(); }); });
    SpeedButton3 = new QPushButton(QStringLiteral("Desmarcar todos"), this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setGeometry(710, 514, 140, 27);
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { protegido([&] { SpeedButton3Click(); }); });

    TFrame21 = new TFrame2(this);
    TFrame21->move(0, 551);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { SpeedButton1Click(); }); });
    if (TFrame21->_SairGrp)
        connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { _SairClick(); });
}

TFrm_EnviaEmail::~TFrm_EnviaEmail()
{
    if (Frm_EnviaEmail == this)
        Frm_EnviaEmail = nullptr;
}

void TFrm_EnviaEmail::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The list is loaded once per dialog; a later show must not load it again, since that would
    // discard the user's marks and any birthday search.
    if (mostrada_)
        return;
    mostrada_ = true;
    protegido([&] {
        LeSelecao();
        ClientDataSet->emptyTable();
        for (const Linha& l : linhas_)
            if (ValidaEmail(l.email))
                Acrescenta(l);
        // Appending leaves the cursor on the last row, so it is taken back to the top.
        ClientDataSet->first();
        if (Frm_principal)
            Frm_principal->CoresDoGrid(DBGrid1);
    });
    move(105, 113);
    Edt_nome->setFocus();
}

void TFrm_EnviaEmail::LeSelecao()
{
    linhas_.clear();
    Query* q = DmQuiroval->IbqAux;
    // With the query closed there is nothing to read: linhas_ stays empty and so does the grid.
    if (!q->active())
        return;
    // This walks the shared query itself, so its cursor ends past the last row. Every row is kept,
    // even with an unusable address; the callers filter when filling the table.
    for (q->first(); !q->eof(); q->next())
        linhas_.append({q->fieldByName(QStringLiteral("EMAIL")).asString(), q->fieldByName(QStringLiteral("NOME")).asString(),
                        q->fieldByName(QStringLiteral("TIPO")).asString(), q->fieldByName(QStringLiteral("NASCIMENTO")).asDate()});
}

void TFrm_EnviaEmail::Acrescenta(const Linha& l)
{
    ClientDataSet->append();
    // Cut to the 40 characters defined for the column, so a longer name is shown shortened.
    ClientDataSet->fieldByName(QStringLiteral("Nome")).setValue(l.nome.left(40));
    ClientDataSet->fieldByName(QStringLiteral("email")).setValue(l.email);
    // Each row enters already marked, so the user removes clients instead of picking them.
    ClientDataSet->fieldByName(QStringLiteral("Clica")).setValue(QStringLiteral("X"));
    // A birthday is shown only for type "F" with a valid date; for other rows the field is left
    // unset.
    if (l.tipo == QLatin1String("F") && l.nascimento.isValid())
        ClientDataSet->fieldByName(QStringLiteral("Aniversario")).setValue(l.nascimento);
    ClientDataSet->fieldByName(QStringLiteral("Tipo")).setValue(l.tipo);
    ClientDataSet->post();
}

void TFrm_EnviaEmail::Edt_nomeChange()
{
    if (!Edt_nome->text().isEmpty())
        ClientDataSet->locate(QStringLiteral("Nome"), Edt_nome->text(), LocateOption::PartialKey);
}

void TFrm_EnviaEmail::DBGrid1DblClick()
{
    // Without a current row, as in an empty list, there is no mark to change.
    if (ClientDataSet->recNo() < 0)
        return;
    Field& clica = ClientDataSet->fieldByName(QStringLiteral("Clica"));
    // Switches the mark: "X" becomes empty and empty becomes "X".
    const QString marca = clica.asString().isEmpty() ? QStringLiteral("X") : QString();
    ClientDataSet->edit();
    clica.setValue(marca);
    ClientDataSet->post();
}

void TFrm_EnviaEmail::MarcaTodos(const QString& marca)
{
    // Covers the rows now in the table, so after a birthday search only the clients it found are
    // affected.
    for (ClientDataSet->first(); !ClientDataSet->eof(); ClientDataSet->next()) {
        ClientDataSet->edit();
        ClientDataSet->fieldByName(QStringLiteral("Clica")).setValue(marca);
        ClientDataSet->post();
    }
    ClientDataSet->first();
}

void TFrm_EnviaEmail::SpeedButton2Click()
{
    MarcaTodos(QStringLiteral("X"));
}

void TFrm_EnviaEmail::SpeedButton3Click()
{
    MarcaTodos(QString());
}

void TFrm_EnviaEmail::BtnPesquisaClick()
{
    // Both boxes are read before the list is touched: a bad box keeps the list as it was.
    DiaMes de, ate;
    // When reading the boxes fails, the search stops here and the present rows and marks remain.
    if (!LeJanelaDiaMes(Datai, Dataf, de, ate))
        return;
    // The table is refilled from linhas_, not from the rows on screen, so each search covers the
    // whole selection again and does not narrow the previous one. Marks the user changed before
    // are lost, because Acrescenta marks each row it adds.
    ClientDataSet->emptyTable();
    // Companies and persons without a birth date have no birthday to fall in the window.
    for (const Linha& l : linhas_)
        if (ValidaEmail(l.email) && l.tipo == QLatin1String("F") && DentroDaJanelaDiaMes(l.nascimento, de, ate))
            Acrescenta(l);
    ClientDataSet->first();
}

// Gathers the marked addresses in table order, trimmed, and hands them over as one link. Nothing
// is sent from here: the message is written and sent in the program that opens.
void TFrm_EnviaEmail::SpeedButton1Click()
{
    QStringList enderecos;
    for (ClientDataSet->first(); !ClientDataSet->eof(); ClientDataSet->next()) {
        const QString email = ClientDataSet->fieldByName(QStringLiteral("email")).asString();
        if (!ClientDataSet->fieldByName(QStringLiteral("Clica")).asString().isEmpty() && ValidaEmail(email))
            enderecos << email.trimmed();
    }
    ClientDataSet->first();
    // With no address there is no message to start, so the user is told and the dialog stays open
    // for marking.
    if (enderecos.isEmpty()) {
        AvisoUsuario(QStringLiteral("Nenhum e-mail foi selecionado."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (!AbreLink(LinkEmails(enderecos)))
        AvisoUsuario(QString::fromUtf8("Não foi possível abrir o programa de e-mail."), QStringLiteral("OK"), QStringLiteral("E"));
}

void TFrm_EnviaEmail::_SairClick()
{
    close();
}
