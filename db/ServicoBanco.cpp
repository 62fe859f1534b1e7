/*
 * Drives Firebird's service manager: each operation builds a start block with its parameters, and
 * executa() attaches with the stored login, sends the block, reads the output to its end and
 * detaches. Because that reading waits for the service to finish, a caller can open or inspect the
 * database right after. The free functions at the end build on file names and on religa() to
 * recognise a database left behind by an interrupted optimisation and to bring it back into use.
 */
#include "db/ServicoBanco.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FbClient.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <algorithm>
#include <vector>

using namespace Firebird;

namespace {

// A connection string of the form "host:path" or "host/port:path" names a server; a local path
// (absolute, or a Windows drive letter) is opened by the embedded engine.
bool servicoBancoRemoto(const QString& nome, QString* caminho)
{
    // Local paths are tested first because a drive letter also has a colon. In the other names the
    // first colon ends the host part, so "localhost:C:\dados\loja.fdb" gives "C:\dados\loja.fdb".
    if (fb::isLocalPath(nome)) {
        *caminho = nome;
        return false;
    }
    *caminho = nome.mid(nome.indexOf(QLatin1Char(':')) + 1);
    return true;
}

} // namespace

ServicoBanco::ServicoBanco(const Database& conexao)
    : usuario_(conexao.userName_), senha_(conexao.password_)
{
    QString caminho;
    gerenciador_ = servicoBancoRemoto(conexao.databaseName(), &caminho) ? QStringLiteral("localhost:service_mgr")
                                                                       : QStringLiteral("service_mgr");
}

void ServicoBanco::backup(const QString& banco, const QString& arquivoBackup, const Linha& linha)
{
    fb::Status st;
    // The builder owns its buffer, so the bytes are copied in here before dispose() frees it;
    // executa() then works on this copy.
    QByteArray inicio;
    FB_TRY {
        IXpbBuilder* spb = fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        spb->insertTag(&st, isc_action_svc_backup);
        spb->insertString(&st, isc_spb_dbname, banco.toUtf8().constData());
        spb->insertString(&st, isc_spb_bkp_file, arquivoBackup.toUtf8().constData());
        spb->insertTag(&st, isc_spb_verbose);
        spb->insertInt(&st, isc_spb_options, isc_spb_bkp_ignore_limbo | isc_spb_bkp_non_transportable);
        inicio = QByteArray(reinterpret_cast<const char*>(spb->getBuffer(&st)), static_cast<int>(spb->getBufferLength(&st)));
        spb->dispose();
    }
    FB_CATCH
    executa(inicio, linha);
}

void ServicoBanco::restore(const QString& arquivoBackup, const QString& banco, const Linha& linha)
{
    fb::Status st;
    QByteArray inicio;
    FB_TRY {
        IXpbBuilder* spb = fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        spb->insertTag(&st, isc_action_svc_restore);
        spb->insertString(&st, isc_spb_bkp_file, arquivoBackup.toUtf8().constData());
        spb->insertString(&st, isc_spb_dbname, banco.toUtf8().constData());
        spb->insertTag(&st, isc_spb_verbose);
        spb->insertInt(&st, isc_spb_options, isc_spb_res_create | isc_spb_res_use_all_space);
        spb->insertInt(&st, isc_spb_res_buffers, 3000);
        spb->insertInt(&st, isc_spb_res_page_size, 4096);
        inicio = QByteArray(reinterpret_cast<const char*>(spb->getBuffer(&st)), static_cast<int>(spb->getBufferLength(&st)));
        spb->dispose();
    }
    FB_CATCH
    // A backup file cut short ends the restore's output midway without any error from the
    // service, leaving a database without part of its rows: only the restore's own last words
    // tell a whole one.
    bool terminou = false;
    // The verbose tag in the block above is what makes the service send lines at all; without it
    // the closing words would never arrive and every restore would be reported as incomplete. The
    // lambda looks at each line first and passes it on only when the caller gave a callback.
    executa(inicio, [&](const QString& l) {
        if (l.contains(QLatin1String("finishing, closing, and going home")))
            terminou = true;
        if (linha)
            linha(l);
    });
    if (!terminou)
        throw DbError(QStringLiteral("A restauração do arquivo %1 não chegou ao fim: o arquivo de backup está incompleto ou "
                                     "danificado.")
                          .arg(arquivoBackup));
}

namespace {

// The service request that sets a database's mode: the shutdown or online tag with its mode byte;
// a shutdown cancels at once when an attachment is still there.
QByteArray ModoDoBancoServico(const QString& banco, unsigned char tag, unsigned char modo)
{
    // The mode travels as one raw byte under the given tag. The attachment timeout of 0 seconds
    // belongs to a shutdown only, so it is left out when the tag is the online one.
    fb::Status st;
    QByteArray inicio;
    FB_TRY {
        IXpbBuilder* spb = fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        spb->insertTag(&st, isc_action_svc_properties);
        spb->insertString(&st, isc_spb_dbname, banco.toUtf8().constData());
        spb->insertBytes(&st, tag, &modo, 1);
        if (tag == isc_spb_prp_shutdown_mode)
            spb->insertInt(&st, isc_spb_prp_attachments_shutdown, 0);
        inicio = QByteArray(reinterpret_cast<const char*>(spb->getBuffer(&st)), static_cast<int>(spb->getBufferLength(&st)));
        spb->dispose();
    }
    FB_CATCH
    return inicio;
}

} // namespace

void ServicoBanco::desliga(const QString& banco)
{
    // The empty callback means the service's output is read and dropped; the call still returns
    // only when the shutdown is done or has failed.
    executa(ModoDoBancoServico(banco, isc_spb_prp_shutdown_mode, isc_spb_prp_sm_single), {});
}

void ServicoBanco::religa(const QString& banco)
{
    executa(ModoDoBancoServico(banco, isc_spb_prp_online_mode, isc_spb_prp_sm_normal), {});
}

void ServicoBanco::restauraConferido(const QString& arquivoBackup, const QString& banco, const Linha& linha)
{
    // This test stays outside the try block: the handler below deletes `banco`, and a file that
    // was there before the restore must not reach it.
    if (QFile::exists(banco))
        throw DbError(QStringLiteral("O arquivo %1 já existe.").arg(banco));
    try {
        restore(arquivoBackup, banco, linha);
        // The connection and its query live inside the try block, so an exception destroys both
        // before the handler removes the file.
        Database novo;
        novo.setDatabaseName(banco);
        novo.setUserName(usuario_);
        novo.setPassword(senha_);
        novo.open();
        Query q(novo);
        // Counts the relations that are not the engine's own; coalesce makes a null flag count as
        // 0. An aggregate without grouping gives exactly one row, so the field is read without
        // testing for the end.
        q.setSql(QStringLiteral("select count(*) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
        q.open();
        const int tabelas = q.field(0).asInteger();
        q.close();
        novo.close();
        if (tabelas == 0)
            throw DbError(QStringLiteral("O banco restaurado em %1 não tem tabelas.").arg(banco));
    } catch (...) {
        QFile::remove(banco);
        throw;
    }
}

// Runs one service request from attach to detach. `servico` stays null until the attach succeeds,
// which is how the handler at the end knows whether there is something to close.
void ServicoBanco::executa(const QByteArray& inicio, const Linha& linha)
{
    fb::Status st;
    IService* servico = nullptr;
    try {
        IXpbBuilder* spb = fb::util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        spb->insertString(&st, isc_spb_user_name, usuario_.toUtf8().constData());
        spb->insertString(&st, isc_spb_password, senha_.toUtf8().constData());
        fb::restrictLocalToEngine(st, spb, isc_spb_config, gerenciador_);
        // The outer handler does not know the parameter block, so a failed attach frees it here
        // and rethrows; after a successful attach it is freed just below.
        try {
            servico = fb::provider()->attachServiceManager(&st, gerenciador_.toUtf8().constData(),
                                                           spb->getBufferLength(&st), spb->getBuffer(&st));
        } catch (...) {
            spb->dispose();
            throw;
        }
        spb->dispose();
        servico->start(&st, static_cast<unsigned>(inicio.size()), reinterpret_cast<const unsigned char*>(inicio.constData()));

        // One line per request; an empty line that is not cut short is the end of the output.
        const unsigned char pedido[] = {isc_info_svc_line};
        std::vector<unsigned char> resposta(16384);
        // Holds the pieces of a line across queries. It is turned into text only when whole, so a
        // UTF-8 character split between two answers is not damaged.
        QByteArray parcial;
        for (bool fim = false; !fim;) {
            servico->query(&st, 0, nullptr, sizeof(pedido), pedido, static_cast<unsigned>(resposta.size()), resposta.data());
            const unsigned char* p = resposta.data();
            const unsigned char* const limite = p + resposta.size();
            bool cortada = false;
            QByteArray texto;
            bool temLinha = false;
            bool espera = false;
            while (p < limite && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_line) {
                    if (limite - p < 2)
                        break;
                    // The length comes as two bytes, low byte first: 05 00 is 5. It is checked
                    // against what is left of the buffer before the text is copied, so nothing is
                    // read past `limite`.
                    const int tamanho = static_cast<int>(isc_portable_integer(p, 2));
                    p += 2;
                    if (tamanho > limite - p)
                        break;
                    texto = QByteArray(reinterpret_cast<const char*>(p), tamanho);
                    p += tamanho;
                    temLinha = true;
                } else if (item == isc_info_truncated) {
                    cortada = true;
                } else if (item == isc_info_data_not_ready || item == isc_info_svc_timeout) {
                    espera = true;   // nothing yet: ask again
                } else {
                    break;
                }
            }
            if (!temLinha) {
                fim = !espera;   // an answer without a line or a wait: the service has ended
                continue;
            }
            parcial += texto;
            // A line longer than the buffer comes in parts: one of 20000 bytes fills a first
            // answer marked as truncated, waits in `parcial`, and reaches the callback once, when
            // the answer with its remainder carries no such mark.
            if (cortada)
                continue;
            // The test is on the joined text and not on the last piece: an empty piece that closes
            // a long line still delivers that line instead of ending the loop.
            if (parcial.isEmpty()) {
                fim = true;
            } else {
                if (linha)
                    linha(QString::fromUtf8(parcial));
                parcial.clear();
            }
        }
        servico->detach(&st);
        servico = nullptr;
    } catch (...) {
        if (servico) {
            // The service's own error comes first; a failed detach adds nothing to it.
            fb::Status st2;
            // A successful detach also gives up the interface; after a failed one the reference is
            // still held and has to be released by hand.
            try { servico->detach(&st2); } catch (...) { servico->release(); }
        }
        // Rethrown to sort by type: the engine's exceptions go through fb::raise, while others,
        // such as one thrown by the caller's callback, pass on unchanged.
        try {
            throw;
        } catch (const FbException& e) {
            fb::raise(e);
        }
    }
}

QString ArquivoBackupDoBanco(const QString& caminhoBanco)
{
    // The later of the two separators ends the folder: "C:\dados\loja.fdb" gives
    // "C:\dados\Backup.fbk". With no separator both searches give -1, left(0) is empty and the
    // result is the bare "Backup.fbk".
    const int barra = std::max(caminhoBanco.lastIndexOf(QLatin1Char('\\')), caminhoBanco.lastIndexOf(QLatin1Char('/')));
    return caminhoBanco.left(barra + 1) + QStringLiteral("Backup.fbk");
}

QString ArquivoAnteriorDoBanco(const QString& arquivoBanco)
{
    return arquivoBanco + QStringLiteral(".anterior");
}

QString AnteriorDeixadoNaPasta(const QString& arquivoBanco)
{
    const QFileInfo banco(arquivoBanco);
    const QString nome = ArquivoAnteriorDoBanco(banco.fileName());
    const QDir pasta = banco.absoluteDir();
    // Hidden and system files are listed too, since a plain file listing would pass over them. The
    // path returned carries the name as spelled on disk, not as given.
    for (const QString& arquivo : pasta.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (arquivo.compare(nome, Qt::CaseInsensitive) == 0)
            return pasta.filePath(arquivo);
    return QString();
}

QString AvisoOtimizacaoInterrompida(const QString& arquivoBanco)
{
    // While the database exists under its own name there is nothing to warn about, even if an
    // ".anterior" file lies beside it.
    if (QFileInfo::exists(arquivoBanco))
        return QString();
    const QString anterior = AnteriorDeixadoNaPasta(arquivoBanco);
    if (anterior.isEmpty())
        return QString();
    // The suffix is measured by asking for the name of an empty path, which gives ".anterior", 9
    // characters; cutting them from the file found turns "/dados/Loja.fdb.anterior" into
    // "/dados/Loja.fdb". Both paths go into one arg() call, so a "%2" inside the first path is not
    // replaced.
    return QStringLiteral("Uma otimização do banco de dados foi interrompida e o banco ficou no arquivo %1.\r\r"
                          "Não crie um banco novo: feche o Tolvar em todas as estações, renomeie esse arquivo para %2 "
                          "e abra o Tolvar de novo.")
        .arg(QDir::toNativeSeparators(anterior),
             QDir::toNativeSeparators(anterior.chopped(ArquivoAnteriorDoBanco(QString()).size())));
}

bool AbreBancoLocalReligando(Database& conexao)
{
    try {
        conexao.open();
    } catch (const DbError& e) {
        // Only the shutdown error is handled here; a wrong password or a missing file goes on to
        // the caller.
        if (!e.hasCode(isc_shutdown))
            throw;
        ServicoBanco(conexao).religa(conexao.databaseName());
        conexao.open();
        return true;
    }
    // The owner is let in on a database shut down to a single attachment: its mode tells.
    int modo = 0;
    {
        // The inner block ends the query and its transaction before the connection may be closed
        // below.
        Transaction leitura(conexao);
        Query q(conexao, leitura);
        q.setSql(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE"));
        q.open();
        modo = q.field(0).asInteger();
        q.close();
        leitura.commit();
    }
    // Mode 0 is a database online; any other value means some form of shutdown, so the connection
    // is closed, the service brings the database back and it is opened afresh.
    if (modo == 0)
        return false;
    conexao.close();
    ServicoBanco(conexao).religa(conexao.databaseName());
    conexao.open();
    return true;
}
