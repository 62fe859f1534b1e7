/*
 * Writes and reads the C, P and R records of the sales movement text, and loads and files away the
 * exchange files that hold such lines. Each record is written through MovimentoEscrita, which
 * appends padded fields, and read through MovimentoLeitura, which walks the line by the same
 * widths. The order and widths of the calls in a writer and its reader are therefore the format
 * itself, and have to change together. On disk, a file is checked for size, decoded, split into
 * lines and checked for line length before its lines are returned.
 */
#include "exchange/ArquivoMovimento.h"

#include "db/BrLocale.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace {

// ------------------------------------------------------------------ writing

// A record's fields joined in order, each followed by its comma.
class MovimentoEscrita {
public:
    // The sale number is kept only to name the sale in a refusal.
    MovimentoEscrita(char tipo, qint64 venda) : linha_(QString(QLatin1Char(tipo)) + QLatin1Char(',')), venda_(venda) {}

    // Trimmed (unless kept as stored), blanks behind; a longer text is cut only when no reader reads it.
    void texto(const char* nome, const QString& valor, int largura, bool apara = true, bool corta = false)
    {
        // Padding here does not cut, so campo still sees the full length of a text that is too
        // long.
        const QString t = apara ? valor.trimmed() : valor;
        campo(nome, t, t.leftJustified(largura, QLatin1Char(' ')), largura, corta);
    }
    // Without leading zeros, blanks behind.
    void numero(const char* nome, qint64 valor, int largura, bool corta = false)
    {
        const QString t = QString::number(valor);
        campo(nome, t, t.leftJustified(largura, QLatin1Char(' ')), largura, corta);
    }
    // As a number, but 0 is an empty field.
    void contador(const char* nome, qint64 valor, int largura, bool corta = false)
    {
        // numero would write "0" here. The header's reader takes the blanks back as 0.
        if (valor == 0)
            campo(nome, QString(), QString(largura, QLatin1Char(' ')), largura, corta);
        else
            numero(nome, valor, largura, corta);
    }
    void data(const QDate& valor)
    {
        // A missing date still fills its ten positions, so the fields behind it stay in place.
        linha_ += (valor.isValid() ? valor.toString(QStringLiteral("dd/MM/yyyy")) : QString(10, QLatin1Char(' ')))
                  + QLatin1Char(',');
    }
    void valor(const char* nome, Centavos v, int largura, bool corta = false)
    {
        // Width 0 asks for the bare text, so a refusal quotes the amount without padding.
        const QString t = FormaValorMovimento(v, 0);
        campo(nome, t, t.rightJustified(largura, QLatin1Char(' ')), largura, corta);
    }
    void quantidade(const char* nome, double q, int largura)
    {
        const QString t = FormaQuantidadeMovimento(q, 0);
        campo(nome, t, t.rightJustified(largura, QLatin1Char(' ')), largura, false);
    }
    void vazio() { linha_ += QLatin1Char(','); }

    QString& linha() { return linha_; }

private:
    // preenchido arrives padded to at least largura, so after left() the field has exactly its
    // width. With corta the surplus is dropped silently; without it the whole record is refused.
    void campo(const char* nome, const QString& valor, const QString& preenchido, int largura, bool corta)
    {
        if (preenchido.size() > largura && !corta)
            throw ErroArquivoMovimento(
                QStringLiteral("A venda %1 não pode ir para o arquivo: o campo \"%2\" (%3) não cabe em %4 posições.")
                    .arg(venda_)
                    .arg(QString::fromUtf8(nome), valor)
                    .arg(largura));
        linha_ += preenchido.left(largura) + QLatin1Char(',');
    }

    QString linha_;
    qint64 venda_;
};

// ------------------------------------------------------------------ reading

// The fields of a line, taken in order by their widths (each followed by a comma).
class MovimentoLeitura {
public:
    explicit MovimentoLeitura(const QString& linha) : linha_(linha) {}

    QString texto(int largura) { return proximo(largura); }
    qint64 numero(const char* nome, int largura, bool vazioEZero = false)
    {
        const QString t = proximo(largura);
        if (t.isEmpty() && vazioEZero)
            return 0;
        // At most 18 digits, which fit in a qint64, so the conversion below cannot overflow. A
        // blank field fails here unless vazioEZero took it above.
        static const QRegularExpression inteiro(QStringLiteral("^[-+]?\\d{1,18}$"));
        if (!inteiro.match(t).hasMatch())
            falha(nome, t);
        return t.toLongLong();
    }
    QDate data(const char* nome, bool opcional = false)
    {
        const QString t = proximo(10);
        if (t.isEmpty() && opcional)
            return {};
        // A date that does not exist, such as 31/02, gives an invalid QDate and fails like
        // unreadable text.
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            falha(nome, t);
        return d;
    }
    // A decimal with the comma, rounded half away from zero to `casas` decimals, as a whole number of
    // the smallest unit.
    qint64 decimal(const char* nome, int largura, int casas)
    {
        const QString t = proximo(largura);
        static const QRegularExpression numero(QStringLiteral("^([-+]?)(\\d{1,15})(?:,(\\d*))?$"));
        const QRegularExpressionMatch m = numero.match(t);
        if (!m.hasMatch())
            falha(nome, t);
        QString fracao = m.captured(3);
        // The first digit beyond casas decides the rounding. With casas 2, "-12,345" keeps "34",
        // joins it to "12" as 1234, adds 1 and becomes -1235. A short fraction is filled with
        // zeros, so "12,5" gives 1250.
        const bool arredonda = fracao.size() > casas && fracao.at(casas) >= QLatin1Char('5');
        fracao = fracao.left(casas).leftJustified(casas, QLatin1Char('0'));
        qint64 v = (m.captured(2) + fracao).toLongLong() + (arredonda ? 1 : 0);
        // The sign is applied after rounding, which is what makes halves go away from zero on both
        // sides.
        return m.captured(1) == QLatin1String("-") ? -v : v;
    }
    double quantidade(const char* nome, int largura)
    {
        // Read as whole millionths and then divided: "2,5" is 2500000 and gives 2.5.
        return static_cast<double>(decimal(nome, largura, 6)) / 1e6;
    }
    // The terminal number that closes the record: `colado` when no comma stands before it.
    QString terminal(bool colado)
    {
        // proximo has already stepped over a comma after the previous field. When the terminal
        // stands in that comma's place, the position goes back by one.
        if (colado)
            --pos_;
        return proximo(3);
    }
    void pula(int largura) { proximo(largura); }

private:
    QString proximo(int largura)
    {
        // Past the end of the line mid() gives an empty text, so a short line reads as blank
        // fields, and whether that fails is up to the caller. The separator is stepped over
        // without being looked at.
        const QString t = linha_.mid(pos_, largura).trimmed();
        pos_ += largura + 1;
        return t;
    }
    [[noreturn]] static void falha(const char* nome, const QString& valor)
    {
        throw ErroArquivoMovimento(
            QStringLiteral("O campo \"%1\" (%2) não é válido.").arg(QString::fromUtf8(nome), valor));
    }

    // Held by reference: the line must outlive this reader.
    const QString& linha_;
    int pos_ = 2;   // after the type letter and its comma
};

} // namespace

QString FormaValorMovimento(Centavos valor, int largura)
{
    // The sign is taken off and put back by hand because the integer division would lose it: -5
    // must give "-0,05", while -5 / 100 is 0. A text longer than largura is returned whole, which
    // lets callers detect the overflow.
    const qint64 absoluto = valor < 0 ? -valor : valor;
    QString t = QString::number(absoluto / 100) + QLatin1Char(',')
                + QString::number(absoluto % 100).rightJustified(2, QLatin1Char('0'));
    if (valor < 0)
        t.prepend(QLatin1Char('-'));
    return t.rightJustified(largura, QLatin1Char(' '));
}

QString FormaQuantidadeMovimento(double quantidade, int largura)
{
    // Rounded to whole millionths first, so the whole part and the decimals come from one number.
    // The sign is also taken from the rounded value: -0.0000001 gives "0,000000", without a minus.
    const qint64 milionesimos = std::llround(quantidade * 1e6);
    const qint64 absoluto = milionesimos < 0 ? -milionesimos : milionesimos;
    QString t = QString::number(absoluto / 1000000) + QLatin1Char(',')
                + QString::number(absoluto % 1000000).rightJustified(6, QLatin1Char('0'));
    if (milionesimos < 0)
        t.prepend(QLatin1Char('-'));
    return t.rightJustified(largura, QLatin1Char(' '));
}

char TipoRegistroMovimento(const QString& linha)
{
    if (linha.isEmpty())
        return '\0';
    // Only the first character is looked at, and lower case does not count.
    const QChar c = linha.at(0);
    if (c == QLatin1Char('C') || c == QLatin1Char('P') || c == QLatin1Char('R'))
        return c.toLatin1();
    return '\0';
}

QString EscreveRegistroC(const RegistroVendaC& c, OrigemArquivoMovimento origem)
{
    // No field of the header may be cut, so any value too wide refuses the sale.
    MovimentoEscrita e('C', c.numeroOrigem);
    e.texto("loja", c.loja, 3);
    e.numero("número da venda", c.numeroOrigem, 10);
    e.numero("cliente", c.cliente, 10);
    e.data(c.data);
    e.texto("vendedor", c.representante, 3);
    e.valor("subtotal", c.subtotal, 15);
    e.valor("desconto ou acréscimo", c.descAcres, 15);
    e.valor("total", c.total, 15);
    e.texto("usuário", c.usuario, 10);
    e.data(c.dataCadastro);
    e.contador("COO", c.coo, 20);
    e.contador("CCF", c.ccf, 20);
    e.contador("GNF", c.gnf, 20);
    e.texto("impressora", c.impressora, 6);
    e.texto("série", c.serie, 20);
    e.valor("comissão", c.percComissao, 5);
    // A reference to the writer's own buffer, so a terminal appended afterwards through e also
    // shows in linha.
    QString& linha = e.linha();
    if (origem == OrigemArquivoMovimento::Terminal)
        e.texto("terminal", c.terminal, 3);
    linha.chop(1);   // the header's last field has no comma of its own
    return linha;
}

QString EscreveRegistroP(const RegistroVendaP& p, OrigemArquivoMovimento origem)
{
    MovimentoEscrita e('P', p.numeroOrigem);
    e.texto("loja", p.loja, 3);
    // Cutting is allowed just for the fields LeRegistroP skips: sale number, cost, counters and
    // series. A sale is not refused over a value that is not read back.
    e.numero("número da venda", p.numeroOrigem, 10, true);
    e.numero("item", p.item, 4);
    // Written as stored, so trailing blanks count towards the 14 positions.
    e.texto("produto", p.produto, 14, false);
    e.quantidade("quantidade", p.quantidade, 14);
    e.valor("preço unitário", p.preco, 14);
    e.valor("custo unitário", p.custo, 14, true);
    e.valor("desconto", p.desconto, 14);
    e.contador("COO", p.coo, 20, true);
    e.contador("CCF", p.ccf, 20, true);
    e.contador("GNF", p.gnf, 20, true);
    e.texto("série", p.serie, 6, true, true);
    QString& linha = e.linha();
    if (origem == OrigemArquivoMovimento::Terminal) {
        e.texto("terminal", p.terminal, 3);
        // Only the terminal form loses its last comma. A store's record keeps the one after the
        // series: 167 characters, against 170 with the terminal.
        linha.chop(1);
    }
    return linha;
}

QString EscreveRegistroR(const RegistroVendaR& r, OrigemArquivoMovimento origem)
{
    MovimentoEscrita e('R', r.numeroOrigem);
    e.texto("loja", r.loja, 3);
    e.numero("número da venda", r.numeroOrigem, 10, true);
    e.numero("parcela", r.parcela, 2);
    e.texto("meio de pagamento", r.meio, 3, false);
    // A field of no width, just its comma. LeRegistroR passes it with pula(0), which moves one
    // position.
    e.vazio();
    e.data(r.vencimento);
    e.data(r.dataTitulo);
    e.numero("conta", r.conta, 3);
    e.valor("valor", r.valor, 14);
    QString& linha = e.linha();
    if (origem == OrigemArquivoMovimento::Terminal) {
        linha.chop(1);   // the terminal stands in the place of the closing comma
        e.texto("terminal", r.terminal, 3);
        linha.chop(1);
    }
    return linha;
}

RegistroVendaC LeRegistroC(const QString& linha, OrigemArquivoMovimento origem)
{
    // Each call moves the position on, so these lines must stay in file order even where a value
    // seems independent.
    MovimentoLeitura l(linha);
    RegistroVendaC c;
    c.loja = l.texto(3);
    c.numeroOrigem = l.numero("número da venda", 10);
    c.cliente = l.numero("cliente", 10);
    c.data = l.data("data da venda");
    c.representante = l.texto(3);
    c.subtotal = l.decimal("subtotal", 15, 2);
    c.descAcres = l.decimal("desconto ou acréscimo", 15, 2);
    c.total = l.decimal("total", 15, 2);
    c.usuario = l.texto(10);
    // Optional: blanks leave an invalid date, which EscreveRegistroC writes as blanks again.
    c.dataCadastro = l.data("data do cadastro", true);
    c.coo = l.numero("COO", 20, true);
    c.ccf = l.numero("CCF", 20, true);
    c.gnf = l.numero("GNF", 20, true);
    c.impressora = l.texto(6);
    c.serie = l.texto(20);
    c.percComissao = l.decimal("comissão", 5, 2);
    if (origem == OrigemArquivoMovimento::Terminal)
        c.terminal = l.terminal(false);
    return c;
}

RegistroVendaP LeRegistroP(const QString& linha, OrigemArquivoMovimento origem)
{
    MovimentoLeitura l(linha);
    RegistroVendaP p;
    p.loja = l.texto(3);
    // The sale number is skipped and numeroOrigem stays 0, so the item belongs to the C record
    // before it. Cost, counters and series also keep their defaults.
    l.pula(10);
    p.item = static_cast<int>(l.numero("item", 4));
    p.produto = l.texto(14);
    p.quantidade = l.quantidade("quantidade", 14);
    p.preco = l.decimal("preço unitário", 14, 2);
    l.pula(14);
    p.desconto = l.decimal("desconto", 14, 2);
    l.pula(20);
    l.pula(20);
    l.pula(20);
    l.pula(6);
    if (origem == OrigemArquivoMovimento::Terminal)
        p.terminal = l.terminal(false);
    return p;
}

RegistroVendaR LeRegistroR(const QString& linha, OrigemArquivoMovimento origem)
{
    MovimentoLeitura l(linha);
    RegistroVendaR r;
    r.loja = l.texto(3);
    l.pula(10);
    r.parcela = static_cast<int>(l.numero("parcela", 2));
    r.meio = l.texto(3);
    l.pula(0);
    r.vencimento = l.data("vencimento");
    r.dataTitulo = l.data("data do título");
    r.conta = l.numero("conta", 3);
    r.valor = l.decimal("valor", 14, 2);
    // The amount ends at offset 64 and the terminal starts at 65, where a store's record has its
    // closing comma; hence the step back.
    if (origem == OrigemArquivoMovimento::Terminal)
        r.terminal = l.terminal(true);
    return r;
}

QStringList LinhasDoArquivoMovimento(const QByteArray& bytes)
{
    // Two lines ended by CR LF split into three pieces, the last one empty. Just that one is
    // removed below; blank lines in between stay, so an index plus 1 is still the line's number in
    // the file.
    QStringList linhas = br::deWindows1252(bytes).split(QLatin1Char('\n'));
    for (QString& linha : linhas)
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
    // The last line's end leaves an empty piece behind it.
    if (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    return linhas;
}

QStringList LeLinhasArquivoTroca(const QString& arquivo, const QString& nome)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroArquivoMovimento(QStringLiteral("Não foi possível ler o arquivo ") + nome + QLatin1Char('.'));
    if (f.size() > kTamanhoMaximoArquivoTroca)
        throw ErroArquivoMovimento(QStringLiteral("O arquivo %1 tem %2 bytes, mais do que o limite de %3: não foi lido.")
                                       .arg(nome)
                                       .arg(f.size())
                                       .arg(kTamanhoMaximoArquivoTroca));
    // One byte more than the limit is asked for, so a file that has grown since its size was
    // taken, or that reports no true size, is still caught.
    const QByteArray bytes = f.read(kTamanhoMaximoArquivoTroca + 1);
    if (bytes.size() > kTamanhoMaximoArquivoTroca)
        throw ErroArquivoMovimento(QStringLiteral("O arquivo %1 passa do limite de %2 bytes: não foi lido.")
                                       .arg(nome)
                                       .arg(kTamanhoMaximoArquivoTroca));
    // read() returns only bytes, so a failure halfway would look like a shorter file without this
    // check.
    if (f.error() != QFileDevice::NoError)
        throw ErroArquivoMovimento(QStringLiteral("Não foi possível ler o arquivo ") + nome + QStringLiteral(": ") + f.errorString());
    const QStringList linhas = LinhasDoArquivoMovimento(bytes);
    // Lengths are checked after decoding, in characters and without the line end. One line too
    // long refuses the whole file, not just that line.
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).size() > kLinhaMaximaArquivoTroca)
            throw ErroArquivoMovimento(QStringLiteral("A linha %1 do arquivo %2 tem %3 caracteres, mais do que o limite de %4: "
                                                      "o arquivo não foi lido.")
                                           .arg(i + 1)
                                           .arg(nome)
                                           .arg(linhas.at(i).size())
                                           .arg(kLinhaMaximaArquivoTroca));
    return linhas;
}

QString GuardaArquivoLido(const QString& arquivo, const QString& pasta)
{
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(pasta))
        return QString();
    const QFileInfo origem(arquivo);
    // Everything up to the last dot, so the number lands before the final extension: "a.01.PDV"
    // becomes "a.01_2.PDV".
    const QString base = origem.completeBaseName();
    const QString extensao = origem.suffix().isEmpty() ? QString() : QLatin1Char('.') + origem.suffix();
    // The first round tries the file's own name, the next ones "_2" up to "_9999". Only a taken
    // name leads to another round; a failed rename ends the search with an empty result.
    for (int n = 1; n < 10000; ++n) {
        const QString nome = n == 1 ? origem.fileName() : base + QLatin1Char('_') + QString::number(n) + extensao;
        const QString destino = QDir(pasta).filePath(nome);
        // exists() follows links and is false for one whose target is gone, so links are tested
        // separately and count as taken.
        if (QFileInfo::exists(destino) || QFileInfo(destino).isSymLink())
            continue;
        // A rename never replaces a file, and copies across file systems.
        return QFile::rename(arquivo, destino) ? destino : QString();
    }
    return QString();
}
