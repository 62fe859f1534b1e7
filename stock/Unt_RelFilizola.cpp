/*
 * Reads the active scale products from MERCAD, builds the contents of three text files from them,
 * shows those in three read-only memos and writes the files to the Filizola folder. The list
 * button starts it all: confirmation, query, build, preview, write, each step leaving early when
 * it cannot go on. The same item list and line format go to the build and to the write. The menu
 * entry creates the window, runs it modally and then deletes it.
 */
#include "stock/Unt_RelFilizola.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MenuPrincipal.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

// A product code such as "2000123" gives the scale code "000123": six characters from the second
// on, trimmed. A shorter code gives what is left of it, and a null price goes out as 0.00.
QList<ItemBalanca> ItensBalancaFilizola(Database& banco)
{
    Query q(banco);
    q.setSql(QStringLiteral("select CDMRC, DESCRMERC, PRVENDA1 from MERCAD where STATUS = 'A' and TIPOPRODUTO = 'P' "
                            "and BALANCA = 'S' order by CDMRC"));
    QList<ItemBalanca> itens;
    for (q.open(); !q.eof(); q.next()) {
        const QString cdmrc = q.field(0).asString();
        const Field& preco = q.field(2);
        // The first character is the scale's prefix.
        itens.append({cdmrc, cdmrc.mid(1, 6).trimmed(), q.field(1).asString(),
                      preco.isNull() ? Decimal(0, 2) : preco.asDecimal(), QStringLiteral("FRIOS"), QStringLiteral("KG")});
    }
    return itens;
}

TFrm_RelFilizola::TFrm_RelFilizola(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_RelFilizola"));
    setWindowTitle(QStringLiteral("Gerar arquivo txt produtos para balança filizola "));
    new TGuardaJanela(this);
    resize(665, 470);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    TFrame11->Label1->setText(QStringLiteral("Gerar arquivo txt filizola  "));
    auto* nota = new QLabel(QStringLiteral("Somente serão exportados os produtos que estão marcados no cadastro de "
                                           "produtos como balança e que o \nprimeiro dígito começe com 2."),
                            this);
    nota->setGeometry(8, 76, 650, 36);
    // The memos are created through the addresses of the members, so one loop sets all three. They
    // stand at x = 8, 226 and 444, each 210 wide with a gap of 8, and the last ends at 654 of the
    // window's 665.
    const std::pair<QPlainTextEdit**, const char*> memos[] = {
        {&memoCad, "memoCad"}, {&memoSetor, "memoSetor"}, {&memoReceita, "memoReceita"}};
    int x = 8;
    for (const auto& [memo, nome] : memos) {
        *memo = new QPlainTextEdit(this);
        (*memo)->setObjectName(QString::fromLatin1(nome));
        (*memo)->setReadOnly(true);
        (*memo)->setGeometry(x, 118, 210, 340);
        x += 218;
    }
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbListarClick(); });
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, &QDialog::reject);
}

TFrm_RelFilizola::~TFrm_RelFilizola() = default;

void TFrm_RelFilizola::TFrame11TbListarClick()
{
    const QString pasta = QString::fromLatin1(kPastaBalancaFilizola);
    if (ui::message(QStringLiteral("Exporta para Balança"),
                    QStringLiteral("Confirma a exportação dos Produtos para Balanca Filizola?\rPasta destino = ") + pasta
                        + QStringLiteral("\r"),
                    ui::Icon::Question, ui::Button::Yes | ui::Button::No, ui::Button::No) != ui::Button::Yes)
        return;
    // Cleared before the read, so that a failed or empty run does not leave the preview of an
    // earlier one on screen.
    for (QPlainTextEdit* m : {memoCad, memoSetor, memoReceita})
        m->clear();
    QList<ItemBalanca> itens;
    // Turns true only once the query has returned its list. Without it a failed read would look
    // like an empty result and be announced as no products found.
    bool lidos = false;
    protegido([&] {
        itens = ItensBalancaFilizola(DmQuiroval->DbQuiroval);
        lidos = true;
    });
    if (!lidos)
        return;
    // Without products the scale keeps the files it has: nothing is deleted.
    if (itens.isEmpty()) {
        AvisoUsuario(QStringLiteral("Não foram encontrados Produtos."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    QString erro;
    const std::optional<ConteudoBalanca> conteudo = MontaArquivosBalanca(itens, LinhaItemBalanca::SemBrancosNoFim, &erro);
    if (conteudo) {
        // The preview is filled before the write, so it stays visible even if the write fails. The
        // bytes are Windows-1252 with CRLF line ends, decoded and reduced to LF for the memo.
        const std::pair<QPlainTextEdit*, const QByteArray*> mostra[] = {
            {memoCad, &conteudo->cadtxt}, {memoSetor, &conteudo->setortxt}, {memoReceita, &conteudo->recAss}};
        for (const auto& [memo, bytes] : mostra)
            memo->setPlainText(br::deWindows1252(*bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // A failed build short-circuits the write; either way `erro` is the text shown.
    if (!conteudo || !GravaArquivosBalanca(itens, pasta, LinhaItemBalanca::SemBrancosNoFim, &erro)) {
        AvisoUsuario(erro, QStringLiteral("OK"), QStringLiteral("E"));
        return;
    }
    AvisoUsuario(QStringLiteral("Exportacao de Produtos para Balanca Encerrada\rDestino = ") + pasta
                     + QStringLiteral("cadtxt.txt\rVerifique sistema na Balanca"),
                 QStringLiteral("OK"), QStringLiteral("I"));
}

void RegistraExportacaoFilizola()
{
    RegistraEntradaMenu(QStringLiteral("BalancaFilizola"), [](TFrm_principal&) {
        // The QPointer turns null if the window is destroyed while modal, and the delete then does
        // nothing.
        QPointer<TFrm_RelFilizola> janela = new TFrm_RelFilizola;
        ui::modal(janela);
        delete janela.data();
    });
}
