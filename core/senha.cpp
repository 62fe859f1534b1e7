/*
 * Shows the login window, picks the edition's look from the store's CNPJ and lets a user in. A
 * login goes through the user's row, the password check, a stamped access time and a commit; after
 * that come the table changes and the search for today's birthdays, and a failure in those no
 * longer keeps the user out. The database work shares the data module's connection and
 * transaction, and a commit closes its scratch queries, so codes are gathered before anything is
 * written. The chosen edition is published through CorMarca and NomeMarca for the rest of the
 * program.
 */
#include "core/senha.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/Programa.h"
#include "core/UnitUtil.h"
#include "core/Unt_alteraTabelas.h"
#include "db/DbError.h"
#include "db/BrLocale.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "db/Senhas.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

TFrm_Senha* Frm_Senha = nullptr;

namespace {

// One file serves two purposes: the "login/fundo" background and the "edicaoN" sections that
// override or extend the editions.
const QString kArquivoEdicoes = QStringLiteral("c:\\tolvar\\edicoes.ini");

// The standard entries, in the order of the table; the installation gives their CNPJs.
const EntradaEdicao kEdicoes[] = {
    {QString(), QString(), QColor(0x00, 0x00, 0xFF), QStringLiteral("Lumbrano")},
    {QString(), QString(), QColor(0x00, 0x80, 0x00), QStringLiteral("Pardumix")},
    {QString(), QString(), QColor(0xFF, 0xFF, 0x00), QStringLiteral("Corvanti")},
};

// A blank path or a file that cannot be loaded gives a null pixmap; callers that must keep an
// earlier picture test for that.
QPixmap Figura(const QString& caminhoWindows)
{
    if (caminhoWindows.trimmed().isEmpty())
        return QPixmap();
    return QPixmap(caminhos::local(caminhoWindows.trimmed()));
}

// Commits the main transaction; on false the callers stop, since what they wrote has not been
// kept.
bool Grava()
{
    return GravaTransacao(DmQuiroval->IBTransactionQuiroval);
}

// The "Atenção" box of a refused entry, with its sound.
void Atencao(const QString& texto)
{
    QApplication::beep();
    ui::message(QStringLiteral("Atenção"), texto, ui::Icon::None, ui::Button::Ok);
}

} // namespace

void ForcaMaiusculas(QLineEdit* edit)
{
    // textEdited is sent for the user's typing but not for setText, so the correction below does
    // not trigger itself again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        // The one text rule: "µ" stays itself instead of a Greek capital the database refuses.
        const QString maiusculas = br::maiusculas(texto);
        if (maiusculas == texto)
            return;
        // setText moves the cursor to the end, which would make typing in the middle of a word
        // jump. The old position is put back, limited to the new length in case the conversion
        // changed it.
        const int posicao = edit->cursorPosition();
        edit->setText(maiusculas);
        edit->setCursorPosition(qMin(posicao, maiusculas.size()));
    });
}

// The edition used when no entry matches the store. Its colour is also the starting colour of
// extra entries that the ini file adds.
EntradaEdicao EdicaoPadrao()
{
    return {QString(), QString(), QColor(0x00, 0x80, 0x80), QStringLiteral("Fandrovia")};
}

// Merges the built-in editions with the ini file. The first three entries are always present, with
// any values from their sections laid over them; from the fourth on, an entry exists only if its
// section does. Numbering must have no gaps there: with edicao4 and edicao6 but no edicao5,
// reading stops at 5 and edicao6 is ignored.
QList<EntradaEdicao> TabelaDeEdicoes()
{
    QList<EntradaEdicao> tabela;
    const QString arquivo = caminhos::local(kArquivoEdicoes);
    const bool temArquivo = QFile::exists(arquivo);
    QSettings s(arquivo, QSettings::IniFormat);
    const QStringList secoes = temArquivo ? s.childGroups() : QStringList();
    // The loop has no upper limit of its own; it ends at the first number past the built-in
    // entries that has no section.
    for (int n = 1;; ++n) {
        const QString secao = QStringLiteral("edicao%1").arg(n);
        const bool padrao = n <= int(std::size(kEdicoes));
        if (!padrao && !secoes.contains(secao))
            break;
        EntradaEdicao e = padrao ? kEdicoes[n - 1] : EntradaEdicao{QString(), QString(), EdicaoPadrao().cor, QString()};
        if (secoes.contains(secao)) {
            s.beginGroup(secao);
            e.cnpj = s.value(QStringLiteral("cnpj"), e.cnpj).toString().trimmed();
            e.logo = s.value(QStringLiteral("logo"), e.logo).toString();
            // A missing or unreadable colour gives an invalid QColor, and the entry then keeps the
            // one it already had.
            const QColor cor(s.value(QStringLiteral("cor")).toString().trimmed());
            if (cor.isValid())
                e.cor = cor;
            e.nome = s.value(QStringLiteral("nome"), e.nome).toString();
            s.endGroup();
        }
        tabela << e;
    }
    return tabela;
}

// Returns the index of the first matching entry, or -1 for none. Entries without a CNPJ are
// skipped, since otherwise a store with none would match the first blank entry. When two entries
// share a CNPJ, the earlier one wins.
int EscolheEdicao(const QString& cgc, const QList<EntradaEdicao>& tabela)
{
    // By the CNPJ's characters: an entry typed in lower case or without its punctuation still names
    // the store.
    const QString daLoja = CaracteresCnpj(cgc);
    for (int i = 0; i < tabela.size(); ++i)
        if (const QString c = CaracteresCnpj(tabela[i].cnpj); !c.isEmpty() && c == daLoja)
            return i;
    return -1;
}

// Created at the first call and shared from then on. Its callbacks are optional, so they are
// tested before use.
ServicosDoLogin& servicosDoLogin()
{
    static ServicosDoLogin s;
    return s;
}

TFrm_Senha::TFrm_Senha(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Frm_Senha"));
    setWindowTitle(QStringLiteral("Tela de entrada do sistema"));
    setFixedSize(869, 492);
    new TGuardaJanela(this);
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    // Created first so that it lies beneath the labels, edits and buttons added after it.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    Image1->setAutoFillBackground(true);
    QSettings tela(caminhos::local(kArquivoEdicoes), QSettings::IniFormat);
    Image1->setPixmap(Figura(tela.value(QStringLiteral("login/fundo")).toString()));

    Label1 = new QLabel(QStringLiteral("Tolvar Financeiro"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titulo(QStringLiteral("Arial Narrow"));
    titulo.setPixelSize(35);
    titulo.setBold(true);
    Label1->setFont(titulo);
    Label1->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
    Label1->setGeometry(24, 16, 420, 48);

    auto* lblUsuario = new QLabel(QStringLiteral("Usuário"), this);
    lblUsuario->setGeometry(560, 300, 120, 18);
    edt_Usuario = new QLineEdit(this);
    edt_Usuario->setObjectName(QStringLiteral("edt_Usuario"));
    edt_Usuario->setGeometry(560, 320, 200, 24);
    edt_Usuario->setMaxLength(15);
    edt_Usuario->setToolTip(QStringLiteral("Nome do usuário"));
    ForcaMaiusculas(edt_Usuario);

    auto* lblSenha = new QLabel(QStringLiteral("Senha"), this);
    lblSenha->setGeometry(560, 352, 120, 18);
    edt_Senha = new QLineEdit(this);
    edt_Senha->setObjectName(QStringLiteral("edt_Senha"));
    edt_Senha->setGeometry(560, 372, 200, 24);
    edt_Senha->setMaxLength(10);
    edt_Senha->setEchoMode(QLineEdit::Password);
    edt_Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
    edt_Senha->setToolTip(QStringLiteral("Senha do usuário"));
    ForcaMaiusculas(edt_Senha);

    Image2 = new QPushButton(QStringLiteral("Entrar"), this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(560, 416, 96, 32);
    // With auto-default on, Enter in the user field would also press a button; here it should only
    // move on to the password.
    Image2->setAutoDefault(false);
    Image2->setCursor(Qt::PointingHandCursor);
    Image3 = new QPushButton(QStringLiteral("Sair"), this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(664, 416, 96, 32);
    Image3->setAutoDefault(false);
    Image3->setCursor(Qt::PointingHandCursor);

    const QList<EntradaEdicao> tabela = TabelaDeEdicoes();
    // Hidden labels that hold the pictures of the first three editions, in table order.
    // EscolheEdicaoDaLoja picks from them by the same index, so both arrays must keep that order.
    QLabel** logos[] = {&ImgLumb, &ImgPard, &ImgCorva};
    const char* nomes[] = {"ImgLumb", "ImgPard", "ImgCorva"};
    for (int i = 0; i < 3; ++i) {
        *logos[i] = new QLabel(this);
        (*logos[i])->setObjectName(QString::fromLatin1(nomes[i]));
        (*logos[i])->setPixmap(Figura(tabela.value(i).logo));
        (*logos[i])->hide();
    }

    connect(edt_Usuario, &QLineEdit::returnPressed, edt_Senha, [this] { edt_Senha->setFocus(); });
    connect(edt_Senha, &QLineEdit::returnPressed, this, &TFrm_Senha::Image2Click);
    connect(Image2, &QPushButton::clicked, this, &TFrm_Senha::Image2Click);
    connect(Image3, &QPushButton::clicked, this, &TFrm_Senha::Image3Click);

    // Has to come after the labels above, because it reads their pixmaps and may replace the
    // background in Image1.
    EscolheEdicaoDaLoja();
    edt_Usuario->setFocus();
}

TFrm_Senha::~TFrm_Senha()
{
    if (Frm_Senha == this)
        Frm_Senha = nullptr;
}

// Looks up the CNPJ in the first LOJA row and applies the matching edition. A missing data module
// is thrown as an error on purpose, so that it takes the same path as a failed query: the CNPJ
// stays empty and the default edition is used.
void TFrm_Senha::EscolheEdicaoDaLoja()
{
    QString cgc;
    try {
        if (!DmQuiroval)
            throw std::runtime_error("sem módulo de dados");
        Query q(DmQuiroval->DbQuiroval);
        q.setSql(QStringLiteral("Select cgc From loja"));
        q.open();
        if (!q.isEmpty())
            cgc = q.fieldByName(QStringLiteral("CGC")).asString();
        q.close();
    } catch (const std::exception&) {
        // No database yet (its failure was told at start): the default edition.
    }
    const QList<EntradaEdicao> tabela = TabelaDeEdicoes();
    const int i = EscolheEdicao(cgc, tabela);
    Edicao = i < 0 ? EdicaoPadrao() : tabela[i];
    if (i >= 0) {
        const QLabel* logos[] = {ImgLumb, ImgPard, ImgCorva};
        // Indexes 0 to 2 reuse the pictures already loaded; an entry added by the ini file, index
        // 3 or higher, has no label and is loaded from its path. Without a picture the configured
        // background stays.
        const QPixmap logo = i < 3 ? logos[i]->pixmap() : Figura(tabela[i].logo);
        if (!logo.isNull())
            Image1->setPixmap(logo);
    }
    CorMarca = Edicao.cor;
    NomeMarca = Edicao.nome;
}

void TFrm_Senha::Image3Click()
{
    // Without an accepted login the program block ends the run.
    reject();
}

// Both accept and reject end here, so the main window takes over the login picture whichever way
// the dialog closes. A null picture leaves the main window's own in place.
void TFrm_Senha::done(int resultado)
{
    if (Frm_principal) {
        if (auto* figura = Frm_principal->findChild<QLabel*>(QStringLiteral("Image1")))
            if (!Image1->pixmap().isNull())
                figura->setPixmap(Image1->pixmap());
    }
    QDialog::done(resultado);
}

// Runs the whole login. Until the password is confirmed, a refusal only puts the focus back and
// keeps the dialog open. Once the stamp is written, a database error on it closes the dialog as
// rejected, while a refused commit leaves it open for another try. After the commit the user is
// recorded in the data module, and the remaining steps are upkeep that cannot undo the login.
void TFrm_Senha::Image2Click()
{
    bool aceito = false;
    try {
        const QString usuario = edt_Usuario->text().trimmed().toUpper();
        if (usuario.isEmpty()) {
            AvisoUsuario(QStringLiteral("Informe o nome do usuário."), QStringLiteral("OK"), QStringLiteral("I"));
            edt_Usuario->setFocus();
            return;
        }
        Query* qr = DmQuiroval->Qr_Usuarios;
        // Used twice: once to check the user, and again after the commit to read the row as it now
        // stands.
        auto abreUsuario = [&] {
            qr->close();
            qr->setSql(QStringLiteral("Select * from usuario where usuario=:USUARIO"));
            qr->setParam(QStringLiteral("USUARIO"), usuario);
            qr->open();
        };
        abreUsuario();
        if (qr->isEmpty()) {
            Atencao(QStringLiteral("Usuário inexistente"));
            edt_Usuario->setFocus();
            return;
        }
        // This profile is turned away before the password is even compared.
        if (qr->fieldByName(QStringLiteral("GERENTE")).asString() == QLatin1String("2")) {
            AvisoUsuario(QStringLiteral("Você não pode utilizar este sistema. Fale com o Gerente."), QStringLiteral("OK"),
                         QStringLiteral("I"));
            edt_Usuario->setFocus();
            return;
        }
        const QString armazenada = qr->fieldByName(QStringLiteral("SENHA")).asString();
        // Compared in upper case, the same form the edit forces while typing; a hash made below is
        // built from this text too.
        const QString digitada = edt_Senha->text().toUpper();
        if (!senhas::confere(armazenada, digitada)) {
            Atencao(QStringLiteral("Senha inválida"));
            edt_Senha->setFocus();
            if (Frm_Tabelas)
                Frm_Tabelas->LoginAceito = false;
            return;
        }
        qr->close();

        // The access stamp; a password still kept in the clear is replaced by its hash in the
        // same statement, so that both are refused together while another log-in holds the row.
        Query stamp(DmQuiroval->DbQuiroval);
        // Decides between two statements: a hashed password gets only the new access time, any
        // other is also replaced by its hash. SENHA is bound only in the second case, because the
        // first statement has no such parameter.
        const bool migra = !senhas::ehHash(armazenada);
        stamp.setSql(migra ? QStringLiteral("update usuario set ULTACESSO = :AGORA, SENHA = :SENHA where usuario = :USUARIO")
                           : QStringLiteral("update usuario set ULTACESSO = :AGORA where usuario = :USUARIO"));
        stamp.setParam(QStringLiteral("AGORA"), QDateTime::currentDateTime());
        stamp.setParam(QStringLiteral("USUARIO"), usuario);
        if (migra)
            stamp.setParam(QStringLiteral("SENHA"), senhas::gerarHash(digitada));
        try {
            // Any DbError from this update is reported as the user being already logged in.
            stamp.execSql();
        } catch (const DbError&) {
            AvisoUsuario(QStringLiteral("Este usuário já está logado no sistema."), QStringLiteral("OK"), QStringLiteral("I"));
            reject();
            return;
        }
        if (!Grava())
            return;

        abreUsuario();
        DmQuiroval->UsuarioLogado = usuario;
        DmQuiroval->CdComUsuario = qr->fieldByName(QStringLiteral("CDCOM")).asString();

        AcrescentaColunasDaLoja();
        if (Frm_Tabelas)
            Frm_Tabelas->LoginAceito = true;
        // From here the login counts as accepted: if the table changes or the birthday search
        // throw, the handler below reports the error and still closes the dialog with success.
        aceito = true;
        AlteraTabelas();
        QCoreApplication::processEvents();
        qr->close();
        MarcaAniversariantes();
        accept();
    } catch (const std::exception& e) {
        TrataErro(e);
        // Past the acceptance the run goes on whatever failed afterwards.
        if (aceito)
            accept();
    }
}

// Adds four text columns to LOJA the first time. SLOGAN alone is the test: if it is there, nothing
// is altered. Reading one row is enough, since only the field list matters, and that exists even
// for an empty table.
void TFrm_Senha::AcrescentaColunasDaLoja()
{
    bool temSlogan;
    {
        // The inner block closes and destroys this query before the table it reads is altered.
        Query tabela(DmQuiroval->DbQuiroval);
        tabela.setSql(QStringLiteral("select first 1 * from LOJA"));
        tabela.open();
        temSlogan = tabela.findField(QStringLiteral("SLOGAN")) != nullptr;
        tabela.close();
    }
    if (temSlogan)
        return;
    try {
        for (const char* coluna : {"SLOGAN", "CAMINHOLOGO", "MENSAGEMPROMOCIONAL1", "MENSAGEMPROMOCIONAL2"})
            DmQuiroval->DbQuiroval.execute(QStringLiteral("Alter table LOJA Add %1 VARCHAR(100)").arg(QLatin1String(coluna)));
        Grava();
    } catch (const DbError&) {
        // An old database that refuses a column keeps the ones it took; the login goes on.
    }
}

// Marks today's birthdays among the active staff with 'X' in COMIS and announces them. It works in
// three passes: collect the codes, clear every old mark, then set the new ones, committing after
// each write. A refused commit ends the work there, so marks already committed stay.
void TFrm_Senha::MarcaAniversariantes()
{
    Query* q = DmQuiroval->IbqAux;
    q->close();
    q->setSql(QStringLiteral("Select * From Comis where status='A' order by nomecomis"));
    q->open();
    if (q->isEmpty()) {
        q->close();
        return;
    }
    const QDate hoje = QDate::currentDate();
    QStringList aniversariantes;
    for (q->first(); !q->eof(); q->next()) {
        const Field& nascimento = q->fieldByName(QStringLiteral("DT_ANIVERSARIO"));
        if (nascimento.isNull())
            continue;
        const QDate data = nascimento.asDate();
        // The year is ignored: a birth date of 12/05/1980 matches on 12 May of any year. One of 29
        // February matches only in leap years.
        if (data.day() == hoje.day() && data.month() == hoje.month())
            aniversariantes << q->fieldByName(QStringLiteral("CDCOM")).asString();
    }
    q->close();

    // Every commit closes the scratch queries: the statements have queries of their own.
    Query limpa(DmQuiroval->DbQuiroval);
    limpa.setSql(QStringLiteral("update COMIS set MARCA = NULL"));
    limpa.execSql();
    if (!Grava())
        return;
    Query marca(DmQuiroval->DbQuiroval);
    // Set once and run for each code with a new parameter value.
    marca.setSql(QStringLiteral("update COMIS set MARCA = 'X' where CDCOM = :CDCOM"));
    for (const QString& cdcom : aniversariantes) {
        marca.setParam(QStringLiteral("CDCOM"), cdcom);
        marca.execSql();
        if (!Grava())
            return;
    }
    // Tested only after the clearing above, so that yesterday's marks are gone even on a day with
    // no birthdays.
    if (aniversariantes.isEmpty())
        return;
    AvisoUsuario(QStringLiteral("Existem aniversariantes para hoje."), QStringLiteral("OK"), QStringLiteral("I"));
    // Left open on the marked rows, in store and name order, while the callback runs.
    Query* func = DmQuiroval->Qr_Func;
    func->close();
    func->setSql(QStringLiteral("Select * from COMIS where MARCA = 'X' order by cdloja,NOMEcomis"));
    func->open();
    if (servicosDoLogin().mostraAniversariantes)
        servicosDoLogin().mostraAniversariantes();
}

// The dialog has no parent, so whoever calls this must delete it; its destructor then clears
// Frm_Senha.
QDialog* CriaFrmSenha()
{
    Frm_Senha = new TFrm_Senha;
    return Frm_Senha;
}
