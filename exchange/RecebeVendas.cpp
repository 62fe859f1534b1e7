/*
 * Posts the sales of a movement file into the database, one sale at a time. A C line closes the
 * sale before it, opens a savepoint and inserts the header; the P and R lines that follow add
 * items, stock movements, instalments and financial postings to that sale. An error in any of
 * these steps undoes the whole sale and skips its remaining lines, while the run goes on with the
 * next header unless the options ask it to stop. The run does not commit by itself: the confirma
 * callback is called after each posted sale for that.
 */
#include "exchange/RecebeVendas.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "finance/RegrasFinanceiras.h"
#include "sales/LancamentoVenda.h"
#include "stock/LancamentoEstoque.h"

#include <QDateTime>
#include <QVariant>

#include <cmath>
#include <map>
#include <memory>

namespace {

// Shared by the financial posting and the PARCVENDAS row, so both carry the same text.
const QString kRecebeHistorico = QStringLiteral("VENDA DE PRODUTO");

QVariant RecebeTextoOuNulo(const QString& texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// A counter of zero is stored as null, as if the file gave none.
QVariant RecebeContadorOuNulo(qint64 valor)
{
    return valor == 0 ? QVariant() : QVariant(valor);
}

// One file's run: the sale being posted and what the caller is told.
class RecebeVendasExecucao {
public:
    // Keeps references to the transaction and the options, so both must outlive the run.
    RecebeVendasExecucao(Transaction& t, const QString& arquivo, const OpcoesRecebeVendas& o)
        : t_(t), arquivo_(arquivo), o_(o), estoque_(t) {}

    ResultadoRecebeVendas Executa(const QStringList& linhas)
    {
        Registra(QStringLiteral("Processando Arquivo ") + arquivo_);
        for (int i = 0; i < linhas.size(); ++i) {
            if (o_.progresso)
                o_.progresso(i, linhas.size());
            const QString& linha = linhas.at(i);
            linhaAtual_ = i + 1;
            switch (TipoRegistroMovimento(linha)) {
            case 'C': Cabecalho(linha, i + 1); break;
            case 'P': Item(linha); break;
            case 'R': Parcela(linha); break;
            // Other record types are passed over without touching the current sale.
            default: break;
            }
        }
        // A sale is closed by the next header; the last one has none after it and would stay
        // unconfirmed without this call.
        FechaVenda();
        Registra(QStringLiteral("Importado Arquivo ") + arquivo_);
        return resultado_;
    }

private:
    // Item and Parcela work only in Postando. SemVenda covers detail lines before the first
    // header; Ignorada covers the rest of a sale that failed or was imported before.
    enum class Estado { SemVenda, Postando, Ignorada };

    void Registra(const QString& texto)
    {
        if (o_.registra)
            o_.registra(texto);
    }
    QString Agora() const
    {
        // The caller may supply the clock; the system's time is used otherwise.
        const QDateTime agora = o_.relogio ? o_.relogio() : QDateTime::currentDateTime();
        return agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    // The sale's registration, or its date when the file carries none.
    QDateTime MomentoCadastro() const
    {
        // The record holds a day without a time, so the moment is midnight of that day.
        return QDateTime(venda_.dataCadastro.isValid() ? venda_.dataCadastro : venda_.data, QTime(0, 0));
    }
    bool Terminal() const { return o_.origem == OrigemArquivoMovimento::Terminal; }
    QVariant TerminalGravado(const QString& terminal) const
    {
        // A store file has no terminal, so null is stored whatever the record holds; a terminal's
        // file stores its code, or null when blank.
        return Terminal() ? RecebeTextoOuNulo(terminal) : QVariant();
    }

    // The sale posted so far stands: its savepoint is released and the caller commits.
    void FechaVenda()
    {
        // In the other two states nothing is pending, so the call just resets the state.
        if (estado_ == Estado::Postando) {
            // Released first, so that dropping the object does not take the sale back, and so that
            // confirma runs with no savepoint of this run open.
            ponto_->release();
            ponto_.reset();
            ++resultado_.postadas;
            if (o_.confirma)
                o_.confirma();
        }
        estado_ = Estado::SemVenda;
    }

    // The whole sale goes back; its remaining lines are passed over.
    void Falha(const QString& texto, const QString& linha, const QString& motivo)
    {
        // Dropping a savepoint that was not released undoes the sale's header, items, stock and
        // finance together. When the header line itself could not be read there is none yet, and
        // this does nothing.
        ponto_.reset();
        estado_ = Estado::Ignorada;
        ++resultado_.falhas;
        Registra(texto + linha);
        if (!motivo.isEmpty())
            Registra(motivo);
        // Thrown after the undoing and the log entries, so the caller finds the failed sale
        // already gone and the sales confirmed earlier still in place.
        if (o_.paraNaFalha)
            throw ErroArquivoMovimento(QStringLiteral("Arquivo %1, linha %2:\n").arg(arquivo_).arg(linhaAtual_) + texto + linha
                                       + (motivo.isEmpty() ? QString() : QLatin1Char('\n') + motivo));
    }

    // Runs one step of a sale and turns its exceptions into a failure of that sale. The first
    // three handlers take the message each type offers; the general one stays last because, placed
    // earlier, it would also catch types derived from std::exception.
    template <class Passo>
    void Guardado(const QString& texto, const QString& linha, Passo passo)
    {
        QString motivo;
        try {
            passo();
            return;
        } catch (const ErroArquivoMovimento& e) {
            motivo = e.mensagem();
        } catch (const ErroFinanceiro& e) {
            motivo = e.mensagem();
        } catch (const DbError& e) {
            motivo = e.userMessage().isEmpty() ? e.message() : e.userMessage();
        } catch (const std::exception& e) {
            motivo = QString::fromUtf8(e.what());
        }
        // Called outside the try block, so the exception that Falha throws when the run must stop
        // is not caught here and reported a second time.
        Falha(texto, linha, motivo);
    }

    Query& Consulta(const QString& sql)
    {
        // One query object per SQL text serves the whole file. Callers using the same text share
        // it, so a result must be read before that text is asked for again, and parameters are set
        // anew on each use.
        auto& q = consultas_[sql];
        if (!q) {
            q = std::make_unique<Query>(t_.database(), t_);
            q->setSql(sql);
        }
        // A step that failed may have left it open.
        if (q->active())
            q->close();
        return *q;
    }
    // The first column of the one row (null when none).
    QVariant Valor(const QString& sql, const QString& param, const QVariant& valor)
    {
        Query& q = Consulta(sql);
        q.setParam(param, valor);
        q.open();
        // No row and a null column look the same to the caller. The existence checks therefore
        // select the key column itself.
        QVariant v = q.eof() ? QVariant() : q.field(0).value();
        q.close();
        return v;
    }

    void ConfereLoja(const QString& loja)
    {
        // The answer is kept whether the store exists or not, so a file with many lines of one
        // store asks the database once; a store that is not there still throws on each call.
        if (lojas_.count(loja) == 0)
            lojas_[loja] = !Valor(QStringLiteral("select CDLOJA from LOJA where CDLOJA = :CDLOJA"), QStringLiteral("CDLOJA"),
                                  loja)
                               .isNull();
        if (!lojas_[loja])
            throw ErroArquivoMovimento(QStringLiteral("A loja \"%1\" não está cadastrada.").arg(loja));
    }

    // ------------------------------------------------------------------ C

    void Cabecalho(const QString& linha, int numeroLinha)
    {
        // Done before the new line is even read: a bad header must not affect the complete sale in
        // front of it.
        FechaVenda();
        const QString erro = QStringLiteral("Erro gravando venda: ");
        RegistroVendaC c;
        try {
            c = LeRegistroC(linha, o_.origem);
        } catch (const ErroArquivoMovimento& e) {
            // The state becomes Ignorada, so the items and instalments under an unreadable header
            // do not join the sale before it.
            Falha(erro, linha, e.mensagem());
            return;
        }
        // The name is reused for each sale, which works because the previous savepoint has been
        // released or dropped by now.
        ponto_ = std::make_unique<Savepoint>(t_, QStringLiteral("RECEBEVENDA"));
        estado_ = Estado::Postando;
        // Kept outside the step because the return inside it leaves only the lambda; the outcome
        // is handled after Guardado.
        bool jaImportada = false;
        Guardado(erro, linha, [&] {
            // The caller's own check runs before any query for this sale and refuses the sale by
            // throwing.
            if (o_.confereCabecalho)
                o_.confereCabecalho(c, numeroLinha);
            ConfereLoja(c.loja);
            // Compared as it is stored: a blank terminal and a store file's sale are kept as null.
            Query& achou = Consulta(QStringLiteral("select first 1 NBOLETO from CABVENDAS where NBOLETOPDV = :NBOLETOPDV "
                                                   "and CDLOJA = :CDLOJA and coalesce(TERMINAL, '') = :TERMINAL"));
            // Origin number, store and terminal form the key together: number 120 from terminals
            // 003 and 004 of one store is two sales, while the same file read twice finds its
            // sales here.
            achou.setParam(QStringLiteral("NBOLETOPDV"), c.numeroOrigem);
            achou.setParam(QStringLiteral("CDLOJA"), c.loja);
            achou.setParam(QStringLiteral("TERMINAL"), TerminalGravado(c.terminal).toString());
            achou.open();
            jaImportada = !achou.eof();
            achou.close();
            const QString doTerminal = QStringLiteral(" do terminal ") + c.terminal;
            if (jaImportada) {
                if (o_.situacao)
                    o_.situacao(Agora() + QStringLiteral(" - Boleto N* ") + QString::number(c.numeroOrigem)
                                + QStringLiteral(" já importado") + doTerminal);
                return;
            }
            if (o_.situacao)
                o_.situacao(Agora() + QStringLiteral(" - Importando Boleto N* ") + QString::number(c.numeroOrigem)
                            + doTerminal);
            InsereCabecalho(c);
        });
        if (jaImportada) {
            // Nothing was written for this header, and its detail lines must be skipped too, or
            // stock and finance would be posted twice. The sale is counted apart from both posted
            // and failed ones.
            ponto_.reset();
            estado_ = Estado::Ignorada;
            ++resultado_.jaImportadas;
        }
    }

    void InsereCabecalho(const RegistroVendaC& c)
    {
        // NBOLETO is not among the inserted columns: it comes back through the returning clause,
        // while the file's number goes to NBOLETOPDV, where the duplicate check looks for it.
        Query& q = Consulta(QStringLiteral(
            "insert into CABVENDAS (CDLOJA, TERMINAL, CDCLIE, TBOLETO, CDCOM, DTVND, DTSAIDA, PRAZO1, SUBTOTAL, DESCACRES, "
            "TOTBOLETO, INATIVAPRODUTOS, NFE, ICMS, TIPO, CONTAFRETE, PERCDESCONTO, DESCPROD, USUARIOCAD, DATACAD, COO, CCF, "
            "GNF, IMPRESSORA, SERIE, PERCCOMIS, NBOLETOPDV) values (:CDLOJA, :TERMINAL, :CDCLIE, 'V', :CDCOM, :DTVND, null, "
            "0, :SUBTOTAL, :DESCACRES, :TOTBOLETO, '1', 0, 0, '0', '0', 0, 0, :USUARIOCAD, :DATACAD, :COO, :CCF, :GNF, "
            ":IMPRESSORA, :SERIE, :PERCCOMIS, :NBOLETOPDV) returning NBOLETO"));
        q.setParam(QStringLiteral("CDLOJA"), c.loja);
        q.setParam(QStringLiteral("TERMINAL"), TerminalGravado(c.terminal));
        q.setParam(QStringLiteral("CDCLIE"), c.cliente);
        q.setParam(QStringLiteral("CDCOM"), c.representante);
        q.setParam(QStringLiteral("DTVND"), c.data);
        // Totals are stored as the file states them, not recalculated from the items.
        q.setParam(QStringLiteral("SUBTOTAL"), ValorMonetario(c.subtotal));
        q.setParam(QStringLiteral("DESCACRES"), ValorMonetario(c.descAcres));
        q.setParam(QStringLiteral("TOTBOLETO"), ValorMonetario(c.total));
        q.setParam(QStringLiteral("USUARIOCAD"), c.usuario);
        q.setParam(QStringLiteral("DATACAD"), ValorDataOuNulo(c.dataCadastro));
        q.setParam(QStringLiteral("COO"), RecebeContadorOuNulo(c.coo));
        q.setParam(QStringLiteral("CCF"), RecebeContadorOuNulo(c.ccf));
        q.setParam(QStringLiteral("GNF"), RecebeContadorOuNulo(c.gnf));
        q.setParam(QStringLiteral("IMPRESSORA"), c.impressora);
        q.setParam(QStringLiteral("SERIE"), c.serie);
        q.setParam(QStringLiteral("PERCCOMIS"), ValorMonetario(c.percComissao));
        q.setParam(QStringLiteral("NBOLETOPDV"), c.numeroOrigem);
        q.execSql();
        // Set once the insert has succeeded; the item and instalment steps take the date, customer
        // and user from here and the new number from numero_.
        venda_ = c;
        numero_ = q.fieldByName(QStringLiteral("NBOLETO")).asInteger();
    }

    // ------------------------------------------------------------------ P

    void Item(const QString& linha)
    {
        // Without a sale being posted there is no header to attach the item to.
        if (estado_ != Estado::Postando)
            return;
        Guardado(QStringLiteral("Erro gravando itens venda: "), linha, [&] {
            const RegistroVendaP p = LeRegistroP(linha, o_.origem);
            ConfereLoja(p.loja);
            // The cost comes from the product's record in this database, not from the file; a null
            // cost or a missing product gives 0 in the insert below.
            const QVariant custo = Valor(QStringLiteral("select CUSTO from MERCAD where CDMRC = :CDMRC"),
                                         QStringLiteral("CDMRC"), p.produto);
            // The row whose balance the sale moves: without colour, else the first colour.
            Query& linhaEstoque = Consulta(QStringLiteral(
                "select first 1 COR from MERLOJ where CDMRC = :CDMRC and LOJA = :LOJA "
                "order by case when coalesce(COR, '') = '' then 0 else 1 end, COR"));
            linhaEstoque.setParam(QStringLiteral("CDMRC"), p.produto);
            linhaEstoque.setParam(QStringLiteral("LOJA"), p.loja);
            linhaEstoque.open();
            // With rows for colours 03 and 07 and none without colour, 03 is taken; no row at all
            // leaves the colour blank.
            const QString cor = linhaEstoque.eof() ? QString() : linhaEstoque.field(0).asString();
            linhaEstoque.close();

            Query& ins = Consulta(QStringLiteral(
                "insert into MERCVENDAS (CDLOJA, TERMINAL, ITEM, NBOLETO, CDMRC, COR, LOTE, NPEDIDO, QUANTIDADE, PRUNIT, "
                "DESCONTO, PRCUSTO, TIPOOPER, TBOLETO, COMISSAOPRODVENDA, CFOP, ICMS) values (:CDLOJA, :TERMINAL, :ITEM, "
                ":NBOLETO, :CDMRC, :COR, '', 0, :QUANTIDADE, :PRUNIT, :DESCONTO, :PRCUSTO, 'V', 'V', 0, '', 0)"));
            ins.setParam(QStringLiteral("CDLOJA"), p.loja);
            ins.setParam(QStringLiteral("TERMINAL"), TerminalGravado(p.terminal));
            ins.setParam(QStringLiteral("ITEM"), p.item);
            // The number given by this database, not the one in the line.
            ins.setParam(QStringLiteral("NBOLETO"), numero_);
            ins.setParam(QStringLiteral("CDMRC"), p.produto);
            ins.setParam(QStringLiteral("COR"), cor);
            ins.setParam(QStringLiteral("QUANTIDADE"), p.quantidade);
            ins.setParam(QStringLiteral("PRUNIT"), ValorMonetario(p.preco));
            ins.setParam(QStringLiteral("DESCONTO"), ValorMonetario(p.desconto));
            ins.setParam(QStringLiteral("PRCUSTO"), custo.isNull() ? QVariant(0) : custo);
            ins.execSql();

            Query& ultima = Consulta(QStringLiteral("update MERCAD set DATULTVND = :DATULTVND where CDMRC = :CDMRC"));
            ultima.setParam(QStringLiteral("DATULTVND"), venda_.data);
            ultima.setParam(QStringLiteral("CDMRC"), p.produto);
            ultima.execSql();

            // The stock movement repeats the item's product, colour and store, so the balance
            // moved is that of the row chosen above.
            LinhaEstoque l;
            l.produto = p.produto;
            l.cor = cor;
            l.loja = p.loja;
            l.data = venda_.data;
            l.documento = QString::number(numero_);
            l.codigo = QStringLiteral("51");
            l.quantidade = p.quantidade;
            // The discount is per unit, and rounding to cents comes after the multiplication:
            // price 1099, discount 100 and quantity 1.255 give 999 * 1.255 = 1253.745, so 1254
            // cents.
            l.valor = ValorMonetario(std::llround(static_cast<double>(p.preco - p.desconto) * p.quantidade));
            l.cliente = venda_.cliente;
            l.usuario = venda_.usuario;
            l.quando = MomentoCadastro();
            l.vendaImportada = true;
            // Runs inside the same guarded step, so an error in the stock posting also takes back
            // the item and the rest of the sale.
            estoque_.Lanca(DocumentoVenda(p.loja, numero_), l);
        });
    }

    // ------------------------------------------------------------------ R

    void Parcela(const QString& linha)
    {
        // The same guard as for items: instalments of a skipped sale must not reach finance.
        if (estado_ != Estado::Postando)
            return;
        Guardado(QStringLiteral("Erro gravando pagto venda: "), linha, [&] {
            const RegistroVendaR r = LeRegistroR(linha, o_.origem);
            ConfereLoja(r.loja);
            // Read first because it decides what follows: whether the means exists, whether the
            // account has to be checked and which plan goes into the row.
            const MeioPagamento meio = LeMeioPagamento(t_, r.meio);
            if (!meio.existe)
                throw ErroFinanceiro(QStringLiteral("Meio de pagamento \"%1\" não cadastrado.").arg(r.meio));
            // An entry is written only for a value; its account must exist.
            if (!meio.geraTitulo() && r.valor > 0
                && Valor(QStringLiteral("select CODCONTA from CONTA where CODCONTA = :CODCONTA"),
                         QStringLiteral("CODCONTA"), r.conta)
                       .isNull())
                throw ErroFinanceiro(QStringLiteral("Conta corrente %1 não cadastrada.").arg(r.conta));

            ParcelaDocumento parcela;
            parcela.numero = numero_;
            // Document and posting date are both the title's date from the file, not the day of
            // the import.
            parcela.dataDocumento = r.dataTitulo;
            parcela.dataLancamento = r.dataTitulo;
            parcela.parcela = r.parcela;
            parcela.vencimento = r.vencimento;
            parcela.valor = r.valor;
            parcela.meio = r.meio;
            parcela.conta = static_cast<int>(r.conta);
            parcela.cliente = static_cast<int>(venda_.cliente);
            parcela.historicoTitulo = kRecebeHistorico;
            RegraDocumento regra;
            regra.origem = OrigemFinanceira::Venda;
            AutorFinanceiro autor;
            autor.loja = r.loja;
            // The posting is signed with the user and moment of the original sale, not with those
            // of whoever runs the import.
            autor.usuario = venda_.usuario;
            autor.momento = MomentoCadastro();
            // Posted before the instalment's own row; if either fails, the savepoint takes back
            // both.
            PostaParcelaDocumento(t_, parcela, regra, autor);

            Query& ins = Consulta(QStringLiteral(
                "insert into PARCVENDAS (CDLOJA, TERMINAL, NBOLETO, NPARCELA, DTVENC, DTITULO, VALOR, HISTORICO, CDMPG, "
                "CODCONTA, CDPLAN, TIPOCHEQUE, DUPLICATA, NDOCUM, CDCOM) values (:CDLOJA, :TERMINAL, :NBOLETO, :NPARCELA, "
                ":DTVENC, :DTITULO, :VALOR, :HISTORICO, :CDMPG, :CODCONTA, :CDPLAN, null, '', '', null)"));
            ins.setParam(QStringLiteral("CDLOJA"), r.loja);
            ins.setParam(QStringLiteral("TERMINAL"), TerminalGravado(r.terminal));
            ins.setParam(QStringLiteral("NBOLETO"), numero_);
            ins.setParam(QStringLiteral("NPARCELA"), r.parcela);
            ins.setParam(QStringLiteral("DTVENC"), r.vencimento);
            ins.setParam(QStringLiteral("DTITULO"), r.dataTitulo);
            ins.setParam(QStringLiteral("VALOR"), ValorMonetario(r.valor));
            ins.setParam(QStringLiteral("HISTORICO"), kRecebeHistorico);
            ins.setParam(QStringLiteral("CDMPG"), r.meio);
            ins.setParam(QStringLiteral("CODCONTA"), r.conta);
            // A means without a plan stores null.
            ins.setParam(QStringLiteral("CDPLAN"), RecebeTextoOuNulo(meio.plano));
            ins.execSql();
        });
    }

    Transaction& t_;
    QString arquivo_;
    const OpcoesRecebeVendas& o_;
    TLancamentoEstoque estoque_;
    // Keyed by SQL text. The map owns the queries through pointers, so references handed out by
    // Consulta stay valid as more are added.
    std::map<QString, std::unique_ptr<Query>> consultas_;
    std::map<QString, bool> lojas_;
    // Held while a sale is in Postando. Being declared after the queries it is destroyed before
    // them, so an exception that leaves the run undoes an unfinished sale while they still exist.
    std::unique_ptr<Savepoint> ponto_;
    Estado estado_ = Estado::SemVenda;
    // The header and new number of the sale last inserted; they are meaningful only in Postando.
    RegistroVendaC venda_;
    int numero_ = 0;
    int linhaAtual_ = 0;
    ResultadoRecebeVendas resultado_;
};

} // namespace

ResultadoRecebeVendas RecebeVendas(Transaction& transacao, const QString& arquivo, const QStringList& linhas,
                                   const OpcoesRecebeVendas& opcoes)
{
    // The state belongs to one file: a new object per call means no sale, cached store or count
    // carries over to the next.
    RecebeVendasExecucao execucao(transacao, arquivo, opcoes);
    return execucao.Executa(linhas);
}
