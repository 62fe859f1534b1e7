#include "tests/support/TestDatabase.h"

#include "db/FbClient.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlScript.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <stdexcept>
#include <unistd.h>

namespace {

// A test database needs no writes forced to the disk (nothing must survive a power cut; a synchronous
// write per page made the suite wait on the disk for half of its time), nor the engine's default cache
// of 2 048 pages, which every test's new file would take and touch again. Both are kept in the file's
// header, so every copy of the template inherits them.
void ajustaParaTestes(const QString& path)
{
    fb::Status st;
    FB_TRY {
        Firebird::IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, TestDatabase::user().toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, TestDatabase::password().toUtf8().constData());
        dpb->insertInt(&st, isc_dpb_force_write, 0);
        dpb->insertInt(&st, isc_dpb_set_page_buffers, 256);
        fb::restrictLocalToEngine(st, dpb, isc_dpb_config, path);
        const QByteArray name = path.toUtf8();
        Firebird::IAttachment* att = nullptr;
        try {
            att = fb::provider()->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
        att->detach(&st);
    }
    FB_CATCH
}

// The schema is applied once for all test programs of a build: the template is kept in the
// temporary folder under a name that changes with the schema's text, and every test copies it.
QString templatePath(bool withSchema)
{
    static QString paths[2];
    QString& cached = paths[withSchema ? 1 : 0];
    if (!cached.isEmpty() && QFile::exists(cached))
        return cached;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayLiteral("sem escrita forçada, 256 páginas"));   // older templates are not reused
    if (withSchema)
        for (const QString& file : schema::backOfficeFiles())
            hash.addData(schema::read(file).toUtf8());
    const QString dir = QDir::tempPath() + QStringLiteral("/tolvar-test-templates");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + (withSchema ? QStringLiteral("schema-") : QStringLiteral("empty-")) +
                         QString::fromLatin1(hash.result().toHex().left(16)) + QStringLiteral(".fdb");
    if (!QFile::exists(path)) {
        // Made under a name of its own and renamed, so that programs running at once never see
        // a half-made template.
        const QString part = path + QStringLiteral(".%1.part").arg(getpid());
        QFile::remove(part);
        Database::create(part, TestDatabase::user(), TestDatabase::password());
        try {
            if (withSchema) {
                Database db;
                db.setDatabaseName(part);
                db.setUserName(TestDatabase::user());
                db.setPassword(TestDatabase::password());
                db.open();
                schema::applyBackOffice(db);
                db.close();
            }
            ajustaParaTestes(part);
        } catch (...) {
            QFile::remove(part);
            throw;
        }
        if (!QFile::rename(part, path))
            QFile::remove(part);   // another program made it first
    }
    cached = path;
    return cached;
}

QString pastaDoTeste()
{
    const TestDatabase::Servidor* s = TestDatabase::servidor();
    return (s ? s->dados : QDir::tempPath()) + QStringLiteral("/tolvar-test-XXXXXX");
}

} // namespace

const TestDatabase::Servidor* TestDatabase::servidor()
{
    static const std::unique_ptr<Servidor> lido = []() -> std::unique_ptr<Servidor> {
        const QString arquivo = qEnvironmentVariable("TOLVAR_TESTE_SERVIDOR");
        if (arquivo.isEmpty())
            return nullptr;
        if (!QFile::exists(arquivo))
            throw std::runtime_error("TOLVAR_TESTE_SERVIDOR: no server settings at " + arquivo.toStdString());
        QSettings ini(arquivo, QSettings::IniFormat);
        auto s = std::make_unique<Servidor>();
        s->endereco = ini.value(QStringLiteral("servidor/endereco")).toString();
        s->dados = ini.value(QStringLiteral("servidor/dados")).toString();
        s->configuracao = ini.value(QStringLiteral("servidor/configuracao")).toString();
        s->senha = ini.value(QStringLiteral("servidor/senha")).toString();
        s->script = ini.value(QStringLiteral("servidor/script")).toString();
        if (s->endereco.isEmpty() || s->dados.isEmpty() || s->configuracao.isEmpty() || s->senha.isEmpty())
            throw std::runtime_error("TOLVAR_TESTE_SERVIDOR: incomplete server settings in " + arquivo.toStdString());
        return s;
    }();
    return lido.get();
}

QString TestDatabase::password()
{
    return servidor() ? servidor()->senha : QStringLiteral("masterkey");
}

TestDatabase::TestDatabase(bool withSchema) : dir_(pastaDoTeste())
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    path_ = dir_.filePath(QStringLiteral("estoque.fdb"));
    if (!QFile::copy(templatePath(withSchema), path_))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    conexao_ = servidor() ? servidor()->endereco + QLatin1Char(':') + path_ : path_;
    db_ = connectAgain();
    db_->open();
}

namespace {

void acrescentaApelido(const QString& configuracao, const QString& caminho, const QString& arquivo)
{
    // Test programs running at once append to the one file.
    const QString conf = configuracao + QStringLiteral("/databases.conf");
    QLockFile trava(conf + QStringLiteral(".lock"));
    if (!trava.lock())
        throw std::runtime_error("cannot lock " + conf.toStdString());
    QFile f(conf);
    const QDateTime antes = QFileInfo(conf).lastModified();
    if (!f.open(QIODevice::Append) || f.write((caminho + QStringLiteral(" = ") + arquivo + QLatin1Char('\n')).toUtf8()) < 0)
        throw std::runtime_error("cannot write " + conf.toStdString());
    // The server reads the file again when its time of change moves, which it counts in whole
    // seconds: each change moves it a second past the one before, so that none goes unread.
    f.close();
    const QDateTime marca = std::max(QDateTime::currentDateTime(), antes).addSecs(1);
    QFile g(conf);
    if (!g.open(QIODevice::ReadWrite) || !g.setFileTime(marca, QFileDevice::FileModificationTime))
        throw std::runtime_error("cannot touch " + conf.toStdString());
}

} // namespace

void TestDatabase::apelido(const QString& caminho, const QString& arquivo)
{
    if (!servidor())
        throw std::runtime_error("an alias needs the tests' server (TOLVAR_TESTE_SERVIDOR)");
    acrescentaApelido(servidor()->configuracao, caminho, arquivo);
}

QString TestDatabase::modelo(bool withSchema)
{
    return templatePath(withSchema);
}

ServidorProprio::ServidorProprio()
{
    if (!TestDatabase::servidor() || TestDatabase::servidor()->script.isEmpty())
        throw std::runtime_error("a server of a test's own needs the tests' server script (TOLVAR_TESTE_SERVIDOR)");
    // A folder of its own under the temporary folder; the script makes and removes it.
    QTemporaryDir reserva(QDir::tempPath() + QStringLiteral("/tolvar-servidor-proprio-XXXXXX"));
    reserva.setAutoRemove(false);
    pasta_ = reserva.path();
    executa(QStringLiteral("inicia"));
    QSettings ini(pasta_ + QStringLiteral("/servidor.ini"), QSettings::IniFormat);
    servidor_.endereco = ini.value(QStringLiteral("servidor/endereco")).toString();
    servidor_.dados = ini.value(QStringLiteral("servidor/dados")).toString();
    servidor_.configuracao = ini.value(QStringLiteral("servidor/configuracao")).toString();
    servidor_.senha = ini.value(QStringLiteral("servidor/senha")).toString();
    servidor_.script = TestDatabase::servidor()->script;
}

ServidorProprio::~ServidorProprio()
{
    try { executa(QStringLiteral("para")); } catch (...) { }
}

void ServidorProprio::para()
{
    executa(QStringLiteral("suspende"));
}

void ServidorProprio::retoma()
{
    executa(QStringLiteral("retoma"));
}

void ServidorProprio::executa(const QString& acao)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(TestDatabase::servidor()->script, {acao, pasta_});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("servidor-teste " + acao.toStdString() + ": " + p.readAll().toStdString());
}

QString ServidorProprio::banco(const QString& caminho, bool withSchema)
{
    QTemporaryFile nome(servidor_.dados + QStringLiteral("/banco-XXXXXX.fdb"));
    if (!nome.open())
        throw std::runtime_error("no file in the own server's data folder");
    const QString arquivo = nome.fileName();
    nome.close();
    nome.remove();
    if (!QFile::copy(TestDatabase::modelo(withSchema), arquivo))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    acrescentaApelido(servidor_.configuracao, caminho, arquivo);
    return arquivo;
}

TestDatabase::~TestDatabase()
{
    try { db_->close(); } catch (...) { }
}

std::unique_ptr<Database> TestDatabase::connectAgain() const
{
    auto db = std::make_unique<Database>();
    db->setDatabaseName(conexao_);
    db->setUserName(user());
    db->setPassword(password());
    return db;
}

void TestDatabase::exec(const QString& script)
{
    sqlscript::run(*db_, script);
}

void TestDatabase::pointAt(Database& conexao) const
{
    conexao.setDatabaseName(conexao_);
    conexao.setUserName(user());
    conexao.setPassword(password());
}

QStringList LinhasDaConsulta(Query& q)
{
    QStringList linhas;
    for (q.open(); !q.eof(); q.next()) {
        QStringList campos;
        for (int i = 0; i < q.fieldCount(); ++i)
            campos << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
        linhas << campos.join(QLatin1Char('|'));
    }
    q.close();
    return linhas;
}
