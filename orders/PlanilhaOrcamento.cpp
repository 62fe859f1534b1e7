/*
 * Turns a stored quote into spreadsheet cells and writes such cells to an .xlsx file through
 * libxlsxwriter. The two halves share only the PlanilhaOrcamento value: the first reads the
 * database and fixes every position, text and look in memory, and the second knows nothing of
 * quotes and turns each cell into a library call. Rows count from 1 and columns are letters until
 * the writer converts both to the library's zero-based numbers.
 */
#include "orders/PlanilhaOrcamento.h"

#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>

// Scans the list in order and returns the first match. The pointer goes into `celulas`, so adding
// a cell can leave it dangling.
const CelulaPlanilha* PlanilhaOrcamento::celula(int linha, QChar coluna) const
{
    for (const CelulaPlanilha& c : celulas)
        if (c.linha == linha && c.coluna == coluna)
            return &c;
    return nullptr;
}

// Looks before it adds, so a position written through here never gets a second cell. Use the
// reference before the next cell is added, since growing the list may move the cells.
CelulaPlanilha& PlanilhaOrcamento::poe(int linha, QChar coluna)
{
    for (CelulaPlanilha& c : celulas)
        if (c.linha == linha && c.coluna == coluna)
            return c;
    CelulaPlanilha c;
    c.linha = linha;
    c.coluna = coluna;
    celulas.append(c);
    return celulas.last();
}

PlanilhaOrcamento MontaPlanilhaOrcamento(Transaction& transacao, int numero, const QString& loja,
                                         const QString& textoEmpresa, const QDateTime& agora)
{
    PlanilhaOrcamento p;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select * from CABORCVENDAS where NORCAMENTO = :NORCAMENTO"));
    q.setParam(QStringLiteral("NORCAMENTO"), numero);
    q.open();
    // An unknown quote gives a sheet with no cells at all, not even the store's heading.
    if (q.eof())
        return p;
    Query e(transacao.database(), transacao);
    e.setSql(QStringLiteral("select L.*, B.BAIRRO as NOMEBAIRRO, CI.CIDADE as NOMECIDADE from LOJA L "
                            "left join BAIRRO B on B.CODBAI = L.CODBAI left join CIDADE CI on CI.CODCID = L.CODCID "
                            "where L.CDLOJA = :CDLOJA"));
    e.setParam(QStringLiteral("CDLOJA"), loja);
    e.open();
    auto o = [&q](const char* c) { return q.fieldByName(QLatin1String(c)).asString(); };
    // A store that is not found reads as empty texts, so the heading keeps its fixed labels and
    // punctuation.
    auto l = [&e](const char* c) { return e.eof() ? QString() : e.fieldByName(QLatin1String(c)).asString(); };
    // Appends without looking for an existing cell, unlike the member of the same name, so each
    // position below must be written once. The reference is used at once to set a look, before the
    // next append.
    auto poe = [&p](int linha, char coluna, const QVariant& valor) -> CelulaPlanilha& {
        CelulaPlanilha c;
        c.linha = linha;
        c.coluna = QLatin1Char(coluna);
        c.valor = valor;
        p.celulas.append(c);
        return p.celulas.last();
    };

    // Skips 8 characters and takes up to 20; a shorter text gives what is left, or nothing.
    poe(1, 'C', textoEmpresa.mid(8, 20)).fonte = 14;
    poe(2, 'C', l("ENDERECO") + QStringLiteral(", ") + l("COMPLEMENTO").trimmed() + QStringLiteral(", nº ") +
                    l("NUMERO").trimmed());
    poe(3, 'C', l("NOMEBAIRRO") + QStringLiteral(" CEP ") + l("CEP").trimmed());
    poe(4, 'C', l("NOMECIDADE") + QStringLiteral(" - ") + l("ESTADO").trimmed());
    poe(5, 'C', QStringLiteral("Telefone: ") + FormataTelefone(l("TELEFONE")) + QStringLiteral("   Fax: ") +
                    FormataTelefone(l("FAX")));
    poe(6, 'A', QStringLiteral("Data: ") + br::date(agora.date()));
    poe(7, 'A', QStringLiteral("Hora: ") + br::time(agora.time()));
    poe(8, 'A', QStringLiteral("Orçamento: ") + o("NORCAMENTO"));
    poe(9, 'A', QStringLiteral("Data Orçamento: ") + br::date(q.fieldByName(QStringLiteral("DTORCAMENTO")).asDate()));
    poe(10, 'A', QStringLiteral("Cliente: ") + o("CLIENTE"));
    poe(11, 'A', QStringLiteral("Telefone: ") + FormataTelefone(o("TELEFONE")));
    poe(12, 'A', QStringLiteral("Validade: ") + o("VALIDADE"));
    poe(13, 'A', QStringLiteral("Email: ") + o("EMAIL"));
    QStringList prazos;
    for (int i = 1; i <= 12; ++i)
        prazos << q.fieldByName(QStringLiteral("PRAZO%1").arg(i)).asString();
    // Empty terms are joined too, so all twelve keep their place in the line.
    poe(14, 'A', QStringLiteral("Prazos: ") + prazos.join(QStringLiteral("   ")));
    poe(15, 'A', QStringLiteral("Observação: ") + o("OBS"));
    poe(17, 'C', QStringLiteral("PRODUTOS"));
    const char* titulos[] = {"ITEM", "CODIGO", "DESCRIÇÃO", "MARCA", "QTDE", "PREÇO", "DESCONTO", "TOTAL "};
    for (int i = 0; i < 8; ++i)
        poe(19, char('A' + i), QString::fromUtf8(titulos[i]));
    p.larguras = {{QLatin1Char('A'), 4}, {QLatin1Char('C'), 12}, {QLatin1Char('G'), 10}};

    Query i(transacao.database(), transacao);
    i.setSql(QStringLiteral("select * from MERCORC where NORCAMENTO = :NORCAMENTO order by SEQCADASTRO"));
    i.setParam(QStringLiteral("NORCAMENTO"), numero);
    // Items start right under the titles in row 19. The loop leaves `linha` one past the last
    // item, which is the totals row: three items fill rows 20 to 22 and the totals go to 23; with
    // no items they go to 20.
    int linha = 20;
    double totalValor = 0, totalQtde = 0;
    for (i.open(); !i.eof(); i.next(), ++linha) {
        auto c = [&i](const char* n) { return i.fieldByName(QLatin1String(n)); };
        const double qt = c("QTORCAMENTO").asFloat();
        // The discount is an amount per unit, not a percentage: 10 units at 5.00 with a discount
        // of 0.50 make 10 × 4.50 = 45.00.
        const double total = qt * (c("PRUNIT").asFloat() - c("DESCONTO").asFloat());
        poe(linha, 'A', c("SEQCADASTRO").asInteger());
        // Text, so that the spreadsheet keeps a code's leading zeros.
        poe(linha, 'B', c("CDMRC").asString());
        poe(linha, 'C', c("DESCRICAO").asString());
        poe(linha, 'D', c("MARCA").asString());
        poe(linha, 'E', br::general(qt));
        poe(linha, 'F', c("PRUNIT").asFloat()).moeda = true;
        poe(linha, 'G', c("DESCONTO").asFloat());
        poe(linha, 'H', total).moeda = true;
        totalValor += total;
        // Each quantity rounded to the nearest whole number, a half to the even neighbour.
        totalQtde += std::nearbyint(qt);
    }
    poe(linha, 'C', QStringLiteral("TOTAIS"));
    // The sum of the rounded quantities, which can differ from the rounded sum: 2.5 and 0.5 count
    // as 2 and 0, giving 2.
    poe(linha, 'E', totalQtde);
    poe(linha, 'H', totalValor).moeda = true;

    // The heading block is bold and framed, however many items follow.
    for (int r = 16; r <= 21; ++r)
        for (char col = 'A'; col <= 'H'; ++col) {
            // Rows 16 to 21 cover the block above the table, the titles and the first two table
            // rows; with a single item, row 21 is the totals row. Cells already written keep their
            // value and only gain the look.
            CelulaPlanilha* c = nullptr;
            for (CelulaPlanilha& x : p.celulas)
                if (x.linha == r && x.coluna == QLatin1Char(col))
                    c = &x;
            // A position without a cell gets one with no value, so that the frame has no gaps. The
            // pointer is used before the next append.
            if (!c)
                c = &poe(r, col, QVariant());
            c->negrito = c->borda = true;
        }
    return p;
}

bool GravaPlanilhaXlsx(const PlanilhaOrcamento& p, const QString& arquivoLocal, QString* erro)
{
    const QByteArray caminho = QFile::encodeName(arquivoLocal);
    lxw_workbook* livro = workbook_new(caminho.constData());
    if (!livro) {
        if (erro)
            *erro = QStringLiteral("Não foi possível criar o arquivo ") + arquivoLocal + QLatin1Char('.');
        return false;
    }
    lxw_worksheet* folha = workbook_add_worksheet(livro, p.aba.toUtf8().constData());
    // One format per combination of the cell's looks, made once.
    std::map<QString, lxw_format*> formatos;
    // Held in a variable because the lambda below passes its raw bytes to the library each time a
    // format is made.
    const QByteArray fontePadrao = p.fontePadrao.toUtf8();
    auto aplicaFonte = [&](lxw_format* f) {
        if (!fontePadrao.isEmpty())
            format_set_font_name(f, fontePadrao.constData());
        if (p.tamanhoPadrao > 0)
            format_set_font_size(f, p.tamanhoPadrao);
    };
    // The key spells the six flags as 0 or 1, then the font size: a bold, framed money cell gives
    // "111000|0", and an unframed cell at 14 points gives "000000|14". A new look added to the
    // cell must enter this key, or cells that differ only in it would share one format.
    auto formato = [&](const CelulaPlanilha& c) -> lxw_format* {
        const QString chave = QStringLiteral("%1%2%3%4%5%6|%7")
                                  .arg(int(c.moeda)).arg(int(c.negrito)).arg(int(c.borda)).arg(int(c.bordaTopo))
                                  .arg(int(c.bordaDireita)).arg(int(c.centro)).arg(c.fonte);
        // A plain cell on a sheet without its own font needs no format; the library takes null as
        // its default.
        if (chave == QLatin1String("000000|0") && fontePadrao.isEmpty() && p.tamanhoPadrao <= 0)
            return nullptr;
        auto it = formatos.find(chave);
        if (it != formatos.end())
            return it->second;
        lxw_format* f = workbook_add_format(livro);
        // The sheet's font goes first so that the cell's own size, set last, replaces the sheet's.
        aplicaFonte(f);
        if (c.moeda)
            format_set_num_format(f, kFormatoMoedaPlanilha);
        if (c.negrito)
            format_set_bold(f);
        if (c.borda)
            format_set_border(f, LXW_BORDER_THIN);
        if (c.bordaTopo)
            format_set_top(f, LXW_BORDER_THIN);
        if (c.bordaDireita)
            format_set_right(f, LXW_BORDER_THIN);
        if (c.centro)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (c.fonte > 0)
            format_set_font_size(f, c.fonte);
        formatos[chave] = f;
        return f;
    };
    // The empty cells of the used columns take the sheet's font too.
    lxw_format* padrao = nullptr;
    if (!fontePadrao.isEmpty() || p.tamanhoPadrao > 0) {
        padrao = workbook_add_format(livro);
        aplicaFonte(padrao);
        // Starting from 'A' means column A is set even when the sheet has no cells.
        char16_t ultima = u'A';
        for (const CelulaPlanilha& c : p.celulas)
            ultima = std::max(ultima, c.coluna.unicode());
        for (char16_t col = u'A'; col <= ultima; ++col) {
            // The library sets a column's width and format in one call, so the requested width has
            // to be passed along with the font here; a column without one gets the library's
            // default.
            double largura = LXW_DEF_COL_WIDTH;
            for (const auto& [coluna, l] : p.larguras)
                if (coluna.unicode() == col)
                    largura = l;
            worksheet_set_column(folha, lxw_col_t(col - u'A'), lxw_col_t(col - u'A'), largura, padrao);
        }
    }
    // With no sheet font there is no column format to give, so only the columns with a requested
    // width are touched.
    if (!padrao)
        for (const auto& [coluna, largura] : p.larguras) {
            const lxw_col_t col = lxw_col_t(coluna.unicode() - u'A');
            worksheet_set_column(folha, col, col, largura, nullptr);
        }
    for (const CelulaPlanilha& c : p.celulas) {
        // The library counts from zero: row 1, column 'C' becomes row 0, column 2.
        const lxw_row_t r = lxw_row_t(c.linha - 1);
        const lxw_col_t col = lxw_col_t(c.coluna.unicode() - u'A');
        lxw_format* f = formato(c);
        // A cell without a value is still written when it has a format, which is how the empty
        // framed cells show their border. Otherwise the type held in `valor` decides: a text stays
        // text even if it is all digits, and anything else is written as a number.
        if (!c.valor.isValid() || c.valor.isNull())
            worksheet_write_blank(folha, r, col, f);
        else if (c.valor.typeId() == QMetaType::QString)
            worksheet_write_string(folha, r, col, c.valor.toString().toUtf8().constData(), f);
        else
            worksheet_write_number(folha, r, col, c.valor.toDouble(), f);
    }
    // The file is put together and written only here, so a bad path or a full disk shows up at
    // this call. It also frees the workbook with its sheet and formats; `livro`, `folha` and the
    // pointers in `formatos` must not be used afterwards.
    const lxw_error resultado = workbook_close(livro);
    if (resultado != LXW_NO_ERROR) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo ") + arquivoLocal + QStringLiteral(": ") +
                    QString::fromUtf8(lxw_strerror(resultado));
        return false;
    }
    return true;
}
