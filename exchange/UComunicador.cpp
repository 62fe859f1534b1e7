/*
 * Runs the store's exchange in cycles on the window's own thread: a send step writes the changed
 * products to a text file, then a receive step posts the terminals' sales files. The first showing
 * of the window runs a cycle at once, TimerGeral runs the later ones, and the two buttons run one
 * step alone. Both steps share DM's connection and transaction, which Conecta opens and the step
 * closes again, and both need the paths LeConfiguracao builds. A database or file error ends as a
 * line of the log grid and the timer is started again; a configuration that cannot be read closes
 * the window instead.
 */
#include "exchange/UComunicador.h"

#include "core/DTMQUIROVAL.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "exchange/ArquivoMovimento.h"
#include "exchange/ArquivoProdutosPdv.h"
#include "exchange/RecebeVendas.h"
#include "exchange/UDM.h"
#include "db/BrLocale.h"
#include "platform/Caminhos.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <climits>
#include <optional>

namespace {

// Milliseconds: 60 minutes of 60000 each. It holds until a positive number of minutes comes from
// the ini file or from EdtRecebe.
constexpr int kComunicadorCiclo = 3600000;
const QString kComunicadorIni = QStringLiteral("comunica.ini");
const QString kComunicadorUltimoEnvio = QStringLiteral("UltEnvioProd.txt");

// A file that is missing, cannot be opened or starts with a blank line gives the same empty
// string, which the callers take as "no value". The line's ending is cut whichever form it has:
// "15\r\n" and "15\n" both give "15".
QString ComunicadorPrimeiraLinha(const QString& arquivoLocal)
{
    QFile f(arquivoLocal);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString linha = br::deWindows1252(f.readLine());
    while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r')))
        linha.chop(1);
    return linha;
}

// Truncating keeps the file at a single line, the one ComunicadorPrimeiraLinha reads back. False
// means the file did not open or the write reported an error.
bool ComunicadorGravaLinha(const QString& arquivoLocal, const QString& linha)
{
    QFile f(arquivoLocal);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(br::paraWindows1252(linha) + QByteArrayLiteral("\r\n")) >= 0;
}

// The cycle's interval as the bar shows it, with its unit.
QString ComunicadorIntervalo(int milissegundos)
{
    return QStringLiteral("%1 ms").arg(milissegundos);
}

// Keeps "not a number" apart from zero: " 15 " gives 15 and "0" gives 0, while an empty text,
// "1,5" or a number beyond int gives nullopt.
std::optional<int> ComunicadorInteiro(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

std::function<QDateTime()> TFrmComunicador::Relogio = [] { return QDateTime::currentDateTime(); };

TFrmComunicador::TFrmComunicador(bool doPrincipal, QWidget* parent) : QDialog(parent), DoPrincipal(doPrincipal)
{
    setObjectName(QStringLiteral("FrmComunicador"));
    setWindowTitle(QStringLiteral("Tolvar Comunicador Retaguarda Versão 1.25 de 15/08/2013"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(1100, 520);
    // DM is global and may exist already, so it is created just once, and this window's destructor
    // leaves it alive. It must exist before the query below, which is bound to its connection and
    // transaction.
    if (!DM)
        DM = new TDM;
    Qr_Relatorio = new Query(DM->IBDatabasePaf, DM->IBTRPaf, this);

    auto* layout = new QVBoxLayout(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* barra = new QHBoxLayout(Panel1);
    auto* rotulo = new QLabel(QStringLiteral("Intervalo Transmite/Recebe (minutos)"), Panel1);
    EdtRecebe = new QLineEdit(QStringLiteral("10"), Panel1);
    EdtRecebe->setObjectName(QStringLiteral("EdtRecebe"));
    EdtRecebe->setFixedWidth(60);
    LblReg = new QLabel(Panel1);
    LblReg->setObjectName(QStringLiteral("LblReg"));
    // Room for the longest interval from the start, so that the buttons beside it never move.
    LblReg->setFixedWidth(LblReg->fontMetrics().horizontalAdvance(ComunicadorIntervalo(INT_MAX)) + 8);
    BtnTransmitir = new QPushButton(QStringLiteral("&Transmitir"), Panel1);
    BtnReceber = new QPushButton(QStringLiteral("&Receber"), Panel1);
    Button1 = new QPushButton(QStringLiteral("&Fechar"), Panel1);
    ChkProd = new QCheckBox(QStringLiteral("Envia Todos os Produtos"), Panel1);
    ChkDiasAtua = new QCheckBox(QStringLiteral("Informa Período"), Panel1);
    Panel3 = new QFrame(Panel1);
    auto* dias = new QHBoxLayout(Panel3);
    dias->setContentsMargins(0, 0, 0, 0);
    dias->addWidget(new QLabel(QStringLiteral("Dias Atualização"), Panel3));
    EdtDias = new QLineEdit(QStringLiteral("0"), Panel3);
    EdtDias->setObjectName(QStringLiteral("EdtDias"));
    EdtDias->setMaxLength(3);
    EdtDias->setFixedWidth(40);
    dias->addWidget(EdtDias);
    Panel3->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{rotulo, EdtRecebe, LblReg, BtnTransmitir, BtnReceber, Button1,
                                                      ChkProd, ChkDiasAtua, Panel3})
        barra->addWidget(w);
    barra->addStretch();
    layout->addWidget(Panel1);

    StringGrid = new QTableWidget(0, 2, this);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->horizontalHeader()->hide();
    StringGrid->verticalHeader()->hide();
    StringGrid->setColumnWidth(0, 160);
    StringGrid->setColumnWidth(1, 900);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(StringGrid, 1);

    StatusBar1 = new QStatusBar(this);
    Painel0 = new QLabel(StatusBar1);
    Painel0->setFixedWidth(500);
    Painel1 = new QLabel(StatusBar1);
    Painel1->setMinimumWidth(50);
    StatusBar1->addWidget(Painel0);
    StatusBar1->addWidget(Painel1, 1);
    layout->addWidget(StatusBar1);

    TimerGeral = new QTimer(this);
    TimerGeral->setInterval(kComunicadorCiclo);
    TimerTransmitir = new QTimer(this);
    TimerRecebe = new QTimer(this);
    connect(TimerGeral, &QTimer::timeout, this, &TFrmComunicador::TimerGeralTimer);
    connect(TimerTransmitir, &QTimer::timeout, this, &TFrmComunicador::TimerTransmitirTimer);
    connect(TimerRecebe, &QTimer::timeout, this, &TFrmComunicador::TimerRecebeTimer);
    // The buttons call the same slots as the timers, so a step started by hand goes through the
    // same configuration, connection and log as one of a cycle.
    connect(BtnTransmitir, &QPushButton::clicked, this, &TFrmComunicador::TimerTransmitirTimer);
    connect(BtnReceber, &QPushButton::clicked, this, &TFrmComunicador::TimerRecebeTimer);
    connect(Button1, &QPushButton::clicked, this, &TFrmComunicador::Button1Click);
    // toggled, unlike clicked, also fires when code changes a box. GravaEnviaProdutos relies on
    // it: ticking ChkDiasAtua there shows Panel3 and unticking it hides the panel again.
    connect(ChkProd, &QCheckBox::toggled, this, &TFrmComunicador::ChkProdClick);
    connect(ChkDiasAtua, &QCheckBox::toggled, this, &TFrmComunicador::ChkDiasAtuaClick);
    EdtRecebe->installEventFilter(this);
    EdtDias->installEventFilter(this);

    // The cycle's interval, in minutes, from the working folder.
    const QString ini = caminhos::local(kComunicadorIni);
    if (QFile::exists(ini)) {
        const QString minutos = ComunicadorPrimeiraLinha(ini);
        if (!minutos.isEmpty()) {
            EdtRecebe->setText(minutos);
            // Minutes to milliseconds: "10" gives 600000. A text that is no positive number leaves
            // the default interval, and the timer is started with that.
            if (const auto n = ComunicadorInteiro(minutos); n && *n > 0)
                TimerGeral->setInterval(*n * 60000);
            LblReg->setText(ComunicadorIntervalo(TimerGeral->interval()));
            TimerGeral->start();
        }
    }

    // Icone stays null when the main window made the dialog or the system has no notification
    // area; changeEvent and closeEvent test it for that reason.
    if (!DoPrincipal && QSystemTrayIcon::isSystemTrayAvailable()) {
        Icone = new QSystemTrayIcon(QApplication::windowIcon(), this);
        Icone->setToolTip(QStringLiteral("Tolvar Comunicador Retaguarda 1.0 Orvik System"));
        connect(Icone, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::DoubleClick) {
                showNormal();
                activateWindow();
                Icone->hide();
            }
        });
    }
}

TFrmComunicador::~TFrmComunicador() = default;

// Calling an empty std::function would throw, so a cleared Relogio falls back to the system clock.
QDateTime TFrmComunicador::Agora() const
{
    return Relogio ? Relogio() : QDateTime::currentDateTime();
}

void TFrmComunicador::InserirStringGrid(const QString& quando, const QString& mensagem)
{
    const int linha = StringGrid->rowCount();
    StringGrid->insertRow(linha);
    StringGrid->setItem(linha, 0, new QTableWidgetItem(quando));
    StringGrid->setItem(linha, 1, new QTableWidgetItem(mensagem));
    // Making the new row current scrolls it into view. The repaint is immediate because a step
    // holds the window's thread, and an ordinary update would wait for the next turn of the event
    // loop.
    StringGrid->setCurrentCell(linha, 0);
    StringGrid->repaint();
}

void TFrmComunicador::Registra(const QString& mensagem)
{
    InserirStringGrid(Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), mensagem);
}

// Counts on each row having an item in column 1, as InserirStringGrid leaves it; item() returns
// null for a cell that was never set.
QStringList TFrmComunicador::Mensagens() const
{
    QStringList m;
    for (int i = 0; i < StringGrid->rowCount(); ++i)
        m << StringGrid->item(i, 1)->text();
    return m;
}

// Takes its values from Tolvar.ini by line position: 2 the host, 4 the drive, 5 the folder, and 7
// must not be blank or the terminal counts as unregistered. Each failure logs its reason, closes
// the window and returns false, so a caller must then leave without starting a timer.
bool TFrmComunicador::LeConfiguracao()
{
    const QString ini = QStringLiteral("..\\Tolvar.ini");
    if (!caminhos::existe(ini)) {
        Registra(QStringLiteral("Falta o arquivo Tolvar.ini na pasta C:\\Tolvar, sem ele não será possivel carregar as "
                                "tabelas. Por favor entre em contato com a Orvik System"));
        // TimerGeralTimer reads this flag after the send step: it then skips the receive step and
        // does not start the timer again.
        encerrando_ = true;
        close();
        return false;
    }
    QStringList linhas;
    try {
        linhas = LeLinhasTolvar(caminhos::local(ini));
    } catch (const std::exception& e) {
        Registra(QString::fromUtf8(e.what()));
        encerrando_ = true;
        close();
        return false;
    }
    // Counts lines from 1, as n - 1 shows, so n must be at least 1. A line past the end of a short
    // file reads as empty and gets the same default as a blank one.
    auto linha = [&](int n) { return n <= linhas.size() ? linhas[n - 1].trimmed() : QString(); };
    if (linha(7).isEmpty()) {
        Registra(QStringLiteral("Este terminal não foi cadastrado. Execute ConfiguraTolvar"));
        encerrando_ = true;
        close();
        return false;
    }
    const QString host = linha(2);
    const QString drive = linha(4).isEmpty() ? QStringLiteral("C") : linha(4);
    const QString pasta = linha(5).isEmpty() ? QStringLiteral("Tolvar\\TodasEmpresas") : linha(5);
    // The old connection is closed before ApontaBanco changes the database name and credentials;
    // Conecta then opens the new one.
    DM->IBDatabasePaf.close();
    const QString raiz = drive + QStringLiteral(":\\") + pasta;
    PathBanco = ((host.isEmpty() ? QString() : QStringLiteral("\\\\") + host + QLatin1Char('\\')) + raiz
                 + QStringLiteral("\\Dados\\Estoque.fdb"))
                    .toUpper();
    PathTrans = (raiz + QStringLiteral("\\Trans")).toUpper();
    PathRecep = (raiz + QStringLiteral("\\Recep")).toUpper();
    PathProcessado = PathRecep + QStringLiteral("\\PROCESSADO");
    DM->ApontaBanco(PathBanco);
    return true;
}

// The exception's text is dropped here; each caller logs its own message, starts TimerGeral and
// tries again at the next cycle.
bool TFrmComunicador::Conecta()
{
    try {
        DM->IBDatabasePaf.close();
        DM->IBDatabasePaf.open();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The timers stop first because GravaEnviaProdutos processes events while it writes, and a timer
// still running could begin a second cycle inside this one. The send step starts TimerGeral as it
// ends, so the receive step stops it again before its own work.
void TFrmComunicador::TimerGeralTimer()
{
    TimerGeral->stop();
    TimerTransmitir->stop();
    TimerRecebe->stop();
    TimerTransmitirTimer();
    // The flag can have changed during the send step, through an unreadable configuration or
    // through the user closing the window while events were processed.
    if (!encerrando_)
        TimerRecebeTimer();
    TimerTransmitir->stop();
    TimerRecebe->stop();
    if (!encerrando_)
        TimerGeral->start();
}

void TFrmComunicador::TimerTransmitirTimer()
{
    TimerTransmitir->stop();
    TimerRecebe->stop();
    // Read again at each sending, so an edited Tolvar.ini takes effect without a restart. On false
    // the window is already closed and TimerGeral stays stopped.
    if (!LeConfiguracao())
        return;
    TimerGeral->stop();
    if (!Conecta()) {
        Registra(QStringLiteral("Erro conectando Banco PAF"));
        TimerGeral->start();
        return;
    }
    Registra(QStringLiteral("Conectado. Processando ..."));
    try {
        // A transaction still active from earlier work is ended first, so the products are
        // selected in one begun now.
        if (DM->IBTRPaf.active())
            DM->IBTRPaf.commit();
        DM->IBTRPaf.start();
        GravaEnviaProdutos();
        if (DM->IBTRPaf.active())
            DM->IBTRPaf.commit();
    } catch (const std::exception& e) {
        Registra(QString::fromUtf8(e.what()));
    }
    // The connection is held just for the step. A failure to close it is not logged and does not
    // keep the timer from starting.
    try {
        DM->IBDatabasePaf.close();
    } catch (const std::exception&) {
    }
    Registra(QStringLiteral("Encerrado exportação de produtos..."));
    TimerGeral->start();
}

// Chooses the moment to send from, selects the products changed since then, and appends them to
// the file in use or writes a new one. ChkProd sends everything, ChkDiasAtua sends from a number
// of days back, and with neither the run continues from the moment stored by the last sending.
// That moment is replaced only when the loop has run to its end.
void TFrmComunicador::GravaEnviaProdutos()
{
    const QDateTime agora = Agora();
    const QDate hoje = agora.date();
    const QString arquivoEnvio = caminhos::local(kComunicadorUltimoEnvio);
    // Without a stored moment, as on a first run, this stays empty and the selection has no date
    // limit.
    QString ultimo = QFile::exists(arquivoEnvio) ? ComunicadorPrimeiraLinha(arquivoEnvio).trimmed() : QString();
    // With 3 in EdtDias on the 10th, the run takes changes from the 7th at 00:00. A field that
    // holds no number counts as 0, which means since midnight today.
    if (ChkDiasAtua->isChecked())
        ultimo = hoje.addDays(-ComunicadorInteiro(EdtDias->text()).value_or(0)).toString(QStringLiteral("dd/MM/yyyy"));
    if (ChkProd->isChecked())
        ultimo.clear();
    // Must be worked out before the block below ticks ChkDiasAtua by itself: a run that catches up
    // after a pause still counts as a normal one for PreparaArquivoProdutosPdv.
    const bool normal = !ChkDiasAtua->isChecked() && !ChkProd->isChecked();
    // After a pause of several days the run takes the changes since the last sending's own date.
    const QDate dataUltimo = QDate::fromString(ultimo.left(10), QStringLiteral("dd/MM/yyyy"));
    // If the last sending was on the 7th at 15:20 and today is the 10th, EdtDias becomes 3 and the
    // selection starts on the 7th at 00:00, so products already sent earlier that day go again. A
    // sending of today skips this block and keeps its hour.
    if (!ultimo.isEmpty() && dataUltimo.isValid() && dataUltimo != hoje && !ChkDiasAtua->isChecked()) {
        ChkDiasAtua->setChecked(true);
        EdtDias->setText(QString::number(dataUltimo.daysTo(hoje)));
        ultimo = ultimo.left(10);
    }

    // Left invalid it means no limit: both the condition and the parameter below depend on it. A
    // full date and time is used to the second unless a period is in force; otherwise the date
    // alone counts from midnight. The query compares with >=, so a change at exactly that moment
    // is included.
    QVariant desde;
    if (!ultimo.isEmpty()) {
        const QDateTime comHora = QDateTime::fromString(ultimo.left(19), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!ChkDiasAtua->isChecked() && comHora.isValid())
            desde = comHora;
        else if (dataUltimo.isValid())
            desde = QDateTime(dataUltimo, QTime(0, 0));
    }
    // The moment the selection starts: a product changed while the file is written is sent next time.
    const QDateTime inicioConsulta = Agora();
    Qr_Relatorio->close();
    Qr_Relatorio->setSql(
        // One line per product and store: the layout has no colour, so the line carries the stock of
        // all the product's colours there.
        QStringLiteral("select m.CDMRC, m.DESCRMERC, m.STATUS, m.CDUND, m.CDMRCFRN, m.CDALIQUOTA, m.PRVENDA1, m.PRVENDA2, "
                       "m.PRVENDA3, l.LOJA, m.DATAUA, sum(coalesce(l.SDATEST, 0)) as SDATEST "
                       "from MERCAD m join MERLOJ l on l.CDMRC = m.CDMRC where m.TIPOPRODUTO = 'P'")
        + (desde.isValid() ? QStringLiteral(" and m.DATAUA >= :UltimoEnvio") : QString())
        + QStringLiteral(" group by m.CDMRC, m.DESCRMERC, m.STATUS, m.CDUND, m.CDMRCFRN, m.CDALIQUOTA, m.PRVENDA1, m.PRVENDA2, "
                         "m.PRVENDA3, l.LOJA, m.DATAUA order by m.DESCRMERC, l.LOJA"));
    if (desde.isValid())
        Qr_Relatorio->setParam(QStringLiteral("UltimoEnvio"), desde);
    Qr_Relatorio->open();
    // The stored moment is not touched here, so the next normal run starts from the same point.
    if (Qr_Relatorio->eof()) {
        Registra(QStringLiteral("Não encontrado produtos para gravar..."));
        ChkProd->setChecked(false);
        ChkDiasAtua->setChecked(false);
        EdtDias->clear();
        Qr_Relatorio->close();
        return;
    }
    // Counts rows, one for each product and store: a product kept in three stores adds three to
    // the number logged.
    const int total = Qr_Relatorio->recordCount();
    Registra(ultimo.isEmpty() ? QStringLiteral("Gravando todos os ") + QString::number(total) + QStringLiteral(" produtos ")
                              : QStringLiteral("Gravando ") + QString::number(total)
                                    + QStringLiteral(" produtos atualizados a partir de ") + ultimo);

    QFile arquivo;
    try {
        const QString pasta = caminhos::local(PathTrans);
        QDir().mkpath(pasta);
        // A name returned here is a file to append to; an empty one means a new file, named below
        // and truncated if it exists.
        QString nome = PreparaArquivoProdutosPdv(pasta, hoje, normal);
        const bool acrescenta = !nome.isEmpty();
        if (!acrescenta)
            nome = QDir(pasta).filePath(NomeArquivoProdutosPdv(hoje, ChkProd->isChecked()));
        arquivo.setFileName(nome);
        if (!arquivo.open(acrescenta ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(arquivo.errorString().toStdString());
        Registra(QStringLiteral("Criando produtos ") + PathTrans + QLatin1Char('\\') + QFileInfo(nome).fileName());
    } catch (const std::exception& e) {
        // The boxes and the last sending stay: the next run selects the same products again.
        Registra(QString::fromUtf8(e.what()));
        Qr_Relatorio->close();
        return;
    }

    int n = 0;
    // Each row has its own try, so one that cannot be read or written is logged and the rest still
    // go out. If the failure comes before the line is built, the log shows the message with no
    // line after it.
    for (Qr_Relatorio->first(); !Qr_Relatorio->eof(); Qr_Relatorio->next()) {
        ++n;
        QString linha;
        try {
            ProdutoPdv p;
            p.produto = Qr_Relatorio->fieldByName(QStringLiteral("CDMRC")).asString();
            p.descricao = Qr_Relatorio->fieldByName(QStringLiteral("DESCRMERC")).asString();
            p.status = Qr_Relatorio->fieldByName(QStringLiteral("STATUS")).asString();
            p.unidade = Qr_Relatorio->fieldByName(QStringLiteral("CDUND")).asString();
            p.codigoFornecedor = Qr_Relatorio->fieldByName(QStringLiteral("CDMRCFRN")).asString();
            p.aliquota = Qr_Relatorio->fieldByName(QStringLiteral("CDALIQUOTA")).asString();
            p.preco1 = Qr_Relatorio->fieldByName(QStringLiteral("PRVENDA1")).asFloat();
            p.preco2 = Qr_Relatorio->fieldByName(QStringLiteral("PRVENDA2")).asFloat();
            p.preco3 = Qr_Relatorio->fieldByName(QStringLiteral("PRVENDA3")).asFloat();
            p.loja = Qr_Relatorio->fieldByName(QStringLiteral("LOJA")).asString();
            p.alteracao = Qr_Relatorio->fieldByName(QStringLiteral("DATAUA")).asDateTime();
            p.estoque = Qr_Relatorio->fieldByName(QStringLiteral("SDATEST")).asFloat();
            linha = LinhaProdutoPdv(p);
            Painel0->setText(QString::number(n) + QStringLiteral(": ") + CodigoDescricaoPdv(p));
            StatusBar1->repaint();
            // Keeps the window responsive during a long file. Handlers can run here between two
            // rows, closeEvent among them, so encerrando_ may become true.
            QApplication::processEvents();
            // Encoded before writing because write() counts bytes: comparing with the encoded size
            // also catches a line written only in part.
            const QByteArray bytes = br::paraWindows1252(linha) + QByteArrayLiteral("\r\n");
            if (arquivo.write(bytes) != bytes.size())
                Registra(QStringLiteral("Erro gravação::") + linha);
        } catch (const std::exception&) {
            Registra(QStringLiteral("Erro leitura/gravação::") + linha);
        }
    }
    Painel0->clear();
    arquivo.close();
    // Reached only after the loop, so the early returns above leave the previous moment standing.
    // The format must stay the 19 characters that the start of this method reads back.
    ComunicadorGravaLinha(arquivoEnvio, inicioConsulta.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // The boxes choose for one run; cleared, they let the next cycle continue from the moment just
    // stored.
    ChkProd->setChecked(false);
    ChkDiasAtua->setChecked(false);
    Panel3->hide();
    Registra(QStringLiteral("Gravação de produtos encerrada. "));
    Qr_Relatorio->close();
}

void TFrmComunicador::TimerRecebeTimer()
{
    // Within a cycle the send step has already built the paths. Tolvar.ini is read here only when
    // the receive step comes first, from its button.
    if (PathRecep.isEmpty() && !LeConfiguracao())
        return;
    TimerGeral->stop();
    TimerTransmitir->stop();
    TimerRecebe->stop();
    if (!Conecta()) {
        Registra(QStringLiteral("Erro conectando Banco Retaguarda"));
        TimerGeral->start();
        return;
    }
    Recebe();
    Registra(QStringLiteral("Encerrada Importação de Vendas do PAF ..."));
    Painel0->clear();
    Painel1->setText(QStringLiteral("Última importação encerrada às ") + Agora().toString(QStringLiteral("HH:mm:ss")));
    TimerGeral->start();
}

// Works in two stages: every matching file is read and posted, and the names of those without a
// failed sale are collected; then, with the last commit made and the connection closed, those
// files are moved. Moving them earlier could put away a file whose posting was still to be undone.
void TFrmComunicador::Recebe()
{
    Registra(QStringLiteral("Iniciando Importação de Vendas do PAF ..."));
    Transaction& t = DM->IBTRPaf;
    const QString pasta = caminhos::local(PathRecep);
    QStringList postados;
    try {
        if (t.active())
            t.commit();
        t.start();
        Painel1->setText(QStringLiteral("Última importação iniciada às ") + Agora().toString(QStringLiteral("HH:mm:ss")));
        memLista.clear();
        // QDir::Name makes the files post in name order. The text may stand anywhere in the name,
        // in either case.
        for (const QString& nome : QDir(pasta).entryList(QDir::Files, QDir::Name))
            if (nome.contains(QLatin1String("Mov_Pdv_Esc"), Qt::CaseInsensitive))
                memLista << nome;
        OpcoesRecebeVendas o;
        o.origem = OrigemArquivoMovimento::Terminal;
        o.registra = [this](const QString& m) { Registra(m); };
        o.situacao = [this](const QString& s) {
            Painel0->setText(s);
            StatusBar1->repaint();
        };
        // Each sale is committed as it ends, so a later error takes back just the work not yet
        // committed.
        o.confirma = [&t] { t.commit(); };
        o.relogio = [this] { return Agora(); };
        for (const QString& nome : memLista) {
            // Names found in the folder are used only as names inside it. A file no terminal
            // writes is told in the log and stays where it is; the others go on.
            QStringList linhas;
            try {
                linhas = LeLinhasArquivoTroca(QDir(pasta).filePath(nome), PathRecep + QLatin1Char('\\') + nome);
            } catch (const ErroArquivoMovimento& e) {
                Registra(QStringLiteral("Erro lendo ") + PathRecep + QLatin1Char('\\') + nome + QStringLiteral(": ") + e.mensagem());
                continue;
            }
            // Sales found already posted do not count as failures, so a file read a second time
            // can still be complete and be moved.
            if (RecebeVendas(t, PathRecep + QLatin1Char('\\') + nome, linhas, o).completo())
                postados << nome;
        }
        if (t.active())
            t.commit();
    } catch (const std::exception& e) {
        // Nothing of this reception is moved: its files are offered again.
        Registra(QString::fromUtf8(e.what()));
        // Files already complete are dropped from the list too. That posts nothing twice: at the
        // next reading their sales are found by their number at origin and skipped. The rollback
        // may itself fail, for instance on a lost connection, and must not stop the closing below.
        postados.clear();
        try {
            t.rollback();
        } catch (const std::exception&) {
        }
    }
    try {
        DM->IBDatabasePaf.close();
    } catch (const std::exception&) {
    }
    // A file with a failed sale stays for the next cycle; the others go to the posted files.
    const QString processado = caminhos::local(PathProcessado);
    for (const QString& nome : postados)
        if (GuardaArquivoLido(QDir(pasta).filePath(nome), processado).isEmpty())
            Registra(QStringLiteral("Erro movendo ") + PathRecep + QLatin1Char('\\') + nome);
}

// Runs each time the field loses focus. The text is saved as typed, and the constructor checks it
// again when it reads it. A positive number, such as 15 for 900000 ms, also restarts the countdown
// from zero, even if it has not changed.
void TFrmComunicador::EdtRecebeExit()
{
    const QString texto = EdtRecebe->text();
    ComunicadorGravaLinha(caminhos::local(kComunicadorIni), texto);
    if (const auto n = ComunicadorInteiro(texto); !texto.isEmpty() && n && *n > 0) {
        TimerGeral->setInterval(*n * 60000);
        LblReg->setText(ComunicadorIntervalo(TimerGeral->interval()));
        TimerGeral->start();
    }
}

void TFrmComunicador::EdtDiasExit()
{
    if (!ComunicadorInteiro(EdtDias->text())) {
        EdtDias->setText(QStringLiteral("0"));
        EdtDias->setFocus();
    }
}

// This handler and ChkDiasAtuaClick keep at most one box ticked by clearing the other. They do not
// call each other endlessly, since setChecked emits toggled only when the state changes.
void TFrmComunicador::ChkProdClick()
{
    if (ChkProd->isChecked())
        ChkDiasAtua->setChecked(false);
}

void TFrmComunicador::ChkDiasAtuaClick()
{
    if (ChkDiasAtua->isChecked()) {
        Panel3->show();
        ChkProd->setChecked(false);
    } else {
        Panel3->hide();
    }
}

void TFrmComunicador::Button1Click()
{
    close();
}

void TFrmComunicador::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (exibida_)
        return;
    // Set before the cycle, which processes events, and kept afterwards: bringing the window back
    // from the icon shows it again and must not run another cycle.
    exibida_ = true;
    TimerGeralTimer();
}

// Commits what is still active on DM's transaction, since DM outlives the window. An error there
// is swallowed so that it cannot keep the window from closing.
void TFrmComunicador::closeEvent(QCloseEvent* event)
{
    encerrando_ = true;
    TimerGeral->stop();
    try {
        if (DM && DM->IBTRPaf.active())
            DM->IBTRPaf.commit();
    } catch (const std::exception&) {
    }
    if (Icone)
        Icone->hide();
    QDialog::closeEvent(event);
}

void TFrmComunicador::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Without the icon the window minimises in the ordinary way; hidden, it would have nothing to
    // bring it back.
    if (event->type() != QEvent::WindowStateChange || !Icone)
        return;
    if (isMinimized()) {
        // Minimised, it lives on as the icon of the notification area.
        Icone->show();
        // The hiding waits for the next turn of the event loop, so that the window is not hidden
        // while its change of state is still being handled.
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

bool TFrmComunicador::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == EdtRecebe)
            EdtRecebeExit();
        else if (objeto == EdtDias)
            EdtDiasExit();
    }
    // The event is passed on even after an exit handler ran: returning true would keep the field
    // from handling its own loss of focus.
    return QDialog::eventFilter(objeto, evento);
}
