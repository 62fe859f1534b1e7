/*
 * Imports products from a fixed-width text file, one record a line. LeRegistroRecebido turns a
 * line into a record or a reason for refusal, and RecebeProdutos stores each good record in a
 * transaction of its own, gathering the new codes and the failures. The window only finds the
 * file, shows progress and reports. What happens to the file depends on the failures: it is
 * deleted when there are none and renamed otherwise, so the same records are not read twice.
 */
#include "products/Unt_Recebprod.h"

#include "core/DTMQUIROVAL.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "platform/ReportText.h"
#include "products/Mercad.h"
#include "products/Unt_RelMercad.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QShowEvent>

TFrm_Recebprod* Frm_Recebprod = nullptr;

namespace {

// Positions counted from 1, as the layout gives them.
QString CampoRecebido(const QString& linha, int inicio, int fim)
{
    // Both ends are included, so positions 77 to 79 become mid(76, 3).
    return linha.mid(inicio - 1, fim - inicio + 1).trimmed();
}

// A price as the writer leaves it: dots removed, at most 12 characters, a decimal comma; blank is 0.
std::optional<double> PrecoRecebido(const QString& campo)
{
    QString t = campo;
    t.remove(QLatin1Char('.'));
    t = t.left(12).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text that is no number is refused and not turned into 0, which is kept for a blank field.
    if (!ok)
        return std::nullopt;
    return v;
}

// Writes the product, its row for the store, its tax row and the audit entry under one code. It
// neither starts nor commits the transaction; the caller must do both, so that an error in a later
// insert also undoes the earlier ones.
void GravaProdutoRecebido(Transaction& t, const RegistroRecebido& r, const QString& codigo, const QString& loja,
                          const QString& usuario)
{
    Database& db = t.database();
    const QDate hoje = QDate::currentDate();
    Query m(db, t);
    // The literals are the same for every imported product. TIPOPRODUTO 'P' also puts it among the
    // products whose CUSTOINT FormaCustosFixos updates.
    m.setSql(QStringLiteral(
        "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDMRCFRN, CDUND, USUARIO, DATACAD, DATAUA,"
        " PRODUTOFINAL, MAT_CONSIGNADO, VENDASN, TIPOPRODUTO) values (:CDMRC, :DESCRMERC, 'I', :CDMRCFRN,"
        " :CDUND, :USUARIO, :DATACAD, :DATAUA, 'S', 'N', 'S', 'P')"));
    m.setParam(QStringLiteral("CDMRC"), codigo);
    m.setParam(QStringLiteral("DESCRMERC"), r.descrmerc);
    m.setParam(QStringLiteral("CDMRCFRN"), r.cdmrcfrn);
    m.setParam(QStringLiteral("CDUND"), r.cdund);
    m.setParam(QStringLiteral("USUARIO"), usuario);
    m.setParam(QStringLiteral("DATACAD"), hoje);
    m.setParam(QStringLiteral("DATAUA"), hoje);
    m.execSql();

    Query l(db, t);
    l.setSql(QStringLiteral(
        "Insert into MERLOJ (CDMRC, COR, STATUS, LOJA,USUARIO,PRUNIT,PRBASE,SDATEST) values"
        " (:CDMRC, :COR, :STATUS, :LOJA,:USUARIO,:PRUNIT,:PRBASE,:SDATEST)"));
    l.setParam(QStringLiteral("CDMRC"), codigo);
    l.setParam(QStringLiteral("COR"), r.cor.left(10));
    l.setParam(QStringLiteral("STATUS"), QStringLiteral("I"));
    l.setParam(QStringLiteral("LOJA"), loja);
    l.setParam(QStringLiteral("USUARIO"), usuario);
    // PRUNIT holds the record's cost and PRBASE its sale price, as LeRegistroRecebido fills them.
    // Both belong to the store's row, not to MERCAD.
    l.setParam(QStringLiteral("PRUNIT"), r.prunit);
    l.setParam(QStringLiteral("PRBASE"), r.prbase);
    // The file's record supplies no stock figure here; the product starts with none in this store.
    l.setParam(QStringLiteral("SDATEST"), 0);
    l.execSql();

    Query i(db, t);
    i.setSql(QStringLiteral(
        "Insert into ImpostoMerc (CDMRC,TIPOSUBST,ORIGMERC,ESPECIETRIB,IPI,TRIBIPI,ESPECIECOFINS,CLASSIPI,"
        "TIPOPIS,NCM,ICMSMOD) Values (:CDMRC,:TIPOSUBST,:ORIGMERC,'',0,:TRIBIPI,:ESPECIECOFINS,:CLASSIPI,"
        ":TIPOPIS,:NCM,:ICMSMOD)"));
    i.setParam(QStringLiteral("CDMRC"), codigo);
    i.setParam(QStringLiteral("TIPOSUBST"), r.tiposubst);
    i.setParam(QStringLiteral("ORIGMERC"), r.origmerc);
    i.setParam(QStringLiteral("TRIBIPI"), r.tribipi);
    i.setParam(QStringLiteral("ESPECIECOFINS"), r.especiecofins);
    i.setParam(QStringLiteral("CLASSIPI"), r.classipi);
    i.setParam(QStringLiteral("TIPOPIS"), r.tipopis);
    i.setParam(QStringLiteral("NCM"), r.ncm);
    i.setParam(QStringLiteral("ICMSMOD"), r.icmsmod);
    i.execSql();

    // Being in the same transaction, the audit entry disappears with the product if the commit
    // fails.
    GravaUsuarioFez(t, AuditoriaImportacaoProduto(codigo), usuario);
}

} // namespace

// Refuses a record for a wrong length or an unreadable price only; the other fields are taken as
// they stand, even blank. The reason goes to motivo when the caller passed one, and motivo is left
// untouched on success.
std::optional<RegistroRecebido> LeRegistroRecebido(const QString& linha, QString* motivo)
{
    const auto recusa = [motivo](const QString& texto) -> std::optional<RegistroRecebido> {
        if (motivo)
            *motivo = texto;
        return std::nullopt;
    };
    // Fields are read by position: a record of another length has them all in the wrong place.
    if (linha.size() != kLarguraRegistroTrocaProduto)
        return recusa(QStringLiteral("o registro tem %1 caracteres, e não %2.")
                          .arg(linha.size())
                          .arg(kLarguraRegistroTrocaProduto));
    RegistroRecebido r;
    r.descrmerc = CampoRecebido(linha, 16, 75);
    r.cdund = CampoRecebido(linha, 77, 79);
    r.cdmrcfrn = CampoRecebido(linha, 81, 105);
    // The field is read again for the message so that the user sees the text as it stands in the
    // file, before dots and commas are changed.
    const std::optional<double> custo = PrecoRecebido(CampoRecebido(linha, 114, 128));
    if (!custo)
        return recusa(QStringLiteral("o custo \"%1\" não é um número.").arg(CampoRecebido(linha, 114, 128)));
    r.prunit = *custo;
    r.tiposubst = CampoRecebido(linha, 148, 148);
    r.origmerc = CampoRecebido(linha, 150, 150);
    r.tribipi = CampoRecebido(linha, 156, 156);
    r.classipi = CampoRecebido(linha, 158, 158);
    r.especiecofins = CampoRecebido(linha, 160, 161);
    r.tipopis = CampoRecebido(linha, 163, 164);
    r.ncm = CampoRecebido(linha, 166, 173);
    r.icmsmod = CampoRecebido(linha, 175, 175);
    r.cor = CampoRecebido(linha, 187, 196);
    // Checked like the cost: one bad price refuses the whole record, so no product is created with
    // only half its prices.
    const std::optional<double> venda = PrecoRecebido(CampoRecebido(linha, 269, 283));
    if (!venda)
        return recusa(QStringLiteral("o preço de venda \"%1\" não é um número.").arg(CampoRecebido(linha, 269, 283)));
    r.prbase = *venda;
    return r;
}

// Handles the lines in order and goes on after a failure, so one bad record does not hold back the
// rest. The progress callback may be empty; for three lines it receives (0, 2), (1, 2) and (2, 2),
// blank lines included. An empty list makes ultima -1 and the loop does not run.
ResultadoRecebimento RecebeProdutos(Database& db, const QStringList& linhas, const QString& loja,
                                    const QString& usuario, const std::function<void(int, int)>& progresso)
{
    ResultadoRecebimento resultado;
    const int ultima = static_cast<int>(linhas.size()) - 1;
    for (int n = 0; n <= ultima; ++n) {
        if (progresso)
            progresso(n, ultima);
        QString linha = linhas[n];
        // Splitting at the line feed leaves the carriage return of a Windows line end, which would
        // make the record one character too long and have it refused.
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        // A file that ends in a line break yields an empty last line; it is skipped, not counted
        // as a failure.
        if (linha.trimmed().isEmpty())
            continue;
        QString motivo;
        const std::optional<RegistroRecebido> registro = LeRegistroRecebido(linha, &motivo);
        if (!registro) {
            // Counted from 1 over all lines, blank ones too, so the number matches the one a text
            // editor shows.
            resultado.falhas.append({n + 1, motivo});
            continue;
        }
        // One transaction a record: a product is created whole (with its code) or not at all.
        Transaction t(db);
        // The transaction is declared outside the try block so that the handler can still reach
        // it.
        try {
            t.start();
            const QString codigo = NovoCodigoProduto(t);
            GravaProdutoRecebido(t, *registro, codigo, loja, usuario);
            t.commit();
            // Added only after the commit, so the list holds no code of a product that was rolled
            // back.
            resultado.codigos << codigo;
        } catch (const std::exception& e) {
            // start() itself may have thrown, and then there is no active transaction to roll
            // back.
            if (t.active())
                t.rollback();
            resultado.falhas.append({n + 1, QString::fromUtf8(e.what())});
        }
    }
    return resultado;
}

TFrm_Recebprod::TFrm_Recebprod(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Recebprod"));
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    resize(TFrame11->width(), TFrame11->height());
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbListarClick(); });
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbFecharClick(); });
}

TFrm_Recebprod::~TFrm_Recebprod()
{
    if (Frm_Recebprod == this)
        Frm_Recebprod = nullptr;
}

void TFrm_Recebprod::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed only on the first show, so a window the user has moved stays where it was put.
    if (!mostrada_) {
        mostrada_ = true;
        move(105, 113);
    }
}

QString TFrm_Recebprod::ArquivoRecebimento()
{
    Query q(DmQuiroval->DbQuiroval);
    q.setSql(QStringLiteral("select TEXTO from CONFIG"));
    q.open();
    const QString nome = q.eof() ? QString() : q.fieldByName(QStringLiteral("TEXTO")).asString().trimmed();
    // The folder takes 30 of the 60 characters, which leaves 30 for the name. With no name
    // configured the result ends in a backslash, and TFrame11TbListarClick uses that to recognise
    // the case.
    return (QStringLiteral("C:\\TOLVAR\\TODASEMPRESAS\\RECEP\\") + nome).left(60);
}

void TFrm_Recebprod::TFrame11TbListarClick()
{
    if (ui::message(QStringLiteral("Deseja importar produtos"), QStringLiteral("Deseja iniciar o processo ?"),
                    ui::Icon::Question, ui::Button::Yes | ui::Button::No, ui::Button::No) != ui::Button::Yes)
        return;
    const QString arquivo = ArquivoRecebimento();
    const QString local = caminhos::local(arquivo);
    QFile f(local);
    // The backslash test comes first, so a path that names only the folder is never opened.
    if (arquivo.endsWith(QLatin1Char('\\')) || !f.open(QIODevice::ReadOnly)) {
        AvisoUsuario(QStringLiteral("Não foi possível ler o arquivo ") + arquivo + QStringLiteral("."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // Windows-1252 has one byte for each character, so after decoding the positions and the record
    // length still match the bytes of the file.
    const QStringList linhas = report::fromWindows1252(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    // The progress callback overwrites the window title, so it is kept here and put back after the
    // import.
    const QString titulo = windowTitle();
    const ResultadoRecebimento r = RecebeProdutos(
        DmQuiroval->DbQuiroval, linhas, Frm_principal ? Frm_principal->CodigoEmpresa() : QString(),
        Frm_principal ? Frm_principal->UsuarioAtual() : QString(), [this](int n, int ultima) {
            setWindowTitle(QStringLiteral("Lendo Linha produtos : %1 de: %2").arg(n).arg(ultima));
        });
    setWindowTitle(titulo);
    // A file with nothing but blank lines also ends here, since skipped lines are not failures.
    if (r.falhas.isEmpty()) {
        // The file read is gone once imported, so that a second run cannot create its products again.
        QFile::remove(local);
        ui::message(QString(), QStringLiteral("Processo concluído com êxito."), ui::Icon::None, ui::Button::Ok);
        return;
    }
    // The records imported must not come in again: the file is kept under another name for mending.
    const QString lido = local + QStringLiteral(".lido");
    // QFile::rename does not replace an existing file, so the copy kept from an earlier run has to
    // go first.
    QFile::remove(lido);
    QFile::rename(local, lido);
    QStringList texto;
    texto << QStringLiteral("%1 produto(s) importado(s). Registros não importados:").arg(r.codigos.size());
    // Each failure carries its line number and reason, so the user can find the record in the
    // renamed file.
    for (const FalhaRecebimento& falha : r.falhas)
        texto << QStringLiteral("Linha %1: %2").arg(falha.linha).arg(falha.motivo);
    texto << QStringLiteral("O arquivo foi guardado como ") + caminhos::windows(lido) + QStringLiteral(".");
    AvisoUsuario(texto.join(QLatin1Char('\r')), QStringLiteral("OK"), QStringLiteral("I"));
}

void TFrm_Recebprod::TFrame11TbFecharClick()
{
    close();
}

void AbreRecebprod()
{
    Frm_Recebprod = new TFrm_Recebprod;
    // The main window and its company box may both be absent; the title then ends without a
    // company.
    const QString empresa = Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
    Frm_Recebprod->setWindowTitle(QStringLiteral("Incluir produtos na Pardumix: ") + empresa);
    Frm_Recebprod->TFrame11->Label1->setText(QStringLiteral("Incluir produtos na Pardumix "));
    ui::modal(Frm_Recebprod);
}
