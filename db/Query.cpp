/*
 * Runs SQL through the Firebird client and presents the result as a data set. parseParams turns
 * the names in the text into positions, prepare describes the statement, bind fills the input
 * message, and open or execSql runs it; a later run with the same text goes straight to bind.
 * fetchRows packs rows into a store, and their values are decoded when a field is read. Edits wait
 * in a buffer until post shows them beside the stored rows and runs their statements, or, with
 * cached updates, leaves the statements to applyUpdates.
 */
#include "db/Query.h"

#include "db/BrLocale.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FbClient.h"

#include <ibase.h>

#include <cstring>
#include <limits>
#include <optional>

using namespace Firebird;

namespace {

// Used to turn a length in bytes into characters: a UTF-8 column of 80 bytes holds 20. Character
// sets not listed here count as one byte per character.
int bytesPerChar(unsigned charset)
{
    switch (charset) {
    case 4: return 4;   // UTF8
    case 3: return 3;   // UNICODE_FSS
    default: return 1;
    }
}

// Firebird carries exact decimals as integers with a negative scale, so the integer types need the
// scale to be told apart: SQL_LONG with scale -2 is a Decimal with two decimals, with scale 0 an
// Integer. Blob subtype 1 is text.
FieldType fieldTypeOf(unsigned type, unsigned subType, int scale)
{
    switch (type) {
    case SQL_VARYING: return FieldType::String;
    case SQL_TEXT: return FieldType::FixedChar;
    case SQL_SHORT: return scale < 0 ? FieldType::Decimal : FieldType::SmallInt;
    case SQL_LONG: return scale < 0 ? FieldType::Decimal : FieldType::Integer;
    case SQL_INT64: return scale < 0 ? FieldType::Decimal : FieldType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Float;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::DateTime;
    case SQL_BOOLEAN: return FieldType::Boolean;
    case SQL_BLOB: return subType == 1 ? FieldType::Memo : FieldType::Blob;
    default: return FieldType::Unknown;
    }
}

ISC_DATE encodeDate(const QDate& d)
{
    return fb::util()->encodeDate(static_cast<unsigned>(d.year()), static_cast<unsigned>(d.month()),
                                  static_cast<unsigned>(d.day()));
}

ISC_TIME encodeTime(const QTime& t)
{
    // The engine counts fractions of a second in ten-thousandths, so 250 milliseconds are passed
    // as 2500.
    return fb::util()->encodeTime(static_cast<unsigned>(t.hour()), static_cast<unsigned>(t.minute()),
                                  static_cast<unsigned>(t.second()), static_cast<unsigned>(t.msec()) * 10);
}

QDate decodeDate(ISC_DATE d)
{
    unsigned y, m, day;
    fb::util()->decodeDate(d, &y, &m, &day);
    return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(day));
}

QTime decodeTime(ISC_TIME t)
{
    unsigned h, m, s, frac;
    fb::util()->decodeTime(t, &h, &m, &s, &frac);
    // QTime stops at milliseconds, so the last digit of the fraction is dropped: 3456 becomes 345.
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(frac / 10));
}

// The text a parameter of a text column receives.
// The UTF-8 bytes of a text into `out` when it surely fits `room` and holds no surrogate (those
// take the general conversion, which also decides how a broken pair is written).
bool utf8Into(const QString& s, unsigned char* out, unsigned room, unsigned short& len)
{
    // A UTF-16 unit that is not a surrogate takes at most three bytes, so this one test replaces a
    // check at each write. Ten units pass with 30 bytes of room; with 29 they take the general
    // path, even when all are ASCII.
    if (static_cast<size_t>(s.size()) * 3 > room)
        return false;
    unsigned char* p = out;
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            *p++ = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            *p++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Bytes may already be in out and len is not set, so after false the caller has to
            // write the whole text itself.
            return false;
        } else {
            *p++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *p++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    len = static_cast<unsigned short>(p - out);
    return true;
}

// The characters a text parameter of `length` bytes holds (OCTETS: bytes).
int charactersIn(unsigned length, unsigned charset)
{
    return static_cast<int>(length) / bytesPerChar(charset);
}

// A text longer than its parameter holds is refused, naming the parameter, before anything is cut;
// blanks past the end go, as the engine drops them itself. Binary values are left to the caller.
bool fitText(const QVariant& v, unsigned length, unsigned charset, const QString& name, QString& out)
{
    // False means that out was not filled and the caller takes the raw bytes through textOf.
    if (v.typeId() == QMetaType::QByteArray || charset == 1)
        return false;
    out = dbvalue::toString(v);
    const int limit = charactersIn(length, charset);
    if (out.size() <= limit)
        return true;
    // Only blanks beyond the limit are dropped. With a limit of 5, "ABC" followed by four blanks
    // keeps two of them, while "ABCDEF" stops at the F and is refused.
    qsizetype end = out.size();
    while (end > limit && out.at(end - 1) == u' ')
        --end;
    if (end > limit)
        throw DbError::textTooLong(name, limit);
    out.truncate(limit);
    return true;
}

// A byte array goes out unchanged, as it may hold data that is no text; other values become UTF-8.
QByteArray textOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return dbvalue::toString(v).toUtf8();
}

} // namespace

// Parsing here makes a malformed number fail where it is assigned, not later when the statement is
// bound.
void Param::setDecimal(const QString& text)
{
    auto d = Decimal::parse(text);
    if (!d)
        throw DbError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
    value_ = QVariant::fromValue(*d);
}

Query::Query(Database& db, QObject* parent) : Query(db, db.defaultTransaction(), parent) {}

Query::Query(Database& db, Transaction& transaction, QObject* parent)
    : DataSet(parent), database_(&db), transaction_(&transaction)
{
    // The database lists its queries; the destructor takes this one out again.
    db.queries_.insert(this);
}

Query::~Query()
{
    if (database_) {
        // An exception leaving a destructor would end the program, so failures while releasing the
        // statement are dropped.
        try { unprepare(); } catch (...) { }
        database_->queries_.erase(this);
    }
}

void Query::setSql(const QString& text)
{
    // A result belongs to the text that produced it. Nothing is parsed here; the next call that
    // needs the parameters notices that the list differs from parsedSql_.
    if (active_)
        close();
    sql_ = text.split(QLatin1Char('\n'));
}

// Reads the :NAME parameters of the text, skipping strings, quoted names and comments.
void Query::parseParams()
{
    // An unchanged list shares its data with the copy kept here, so this test is cheap.
    if (parsed_ && sql_ == parsedSql_)
        return;
    const QString text = sqlText();
    parsedSql_ = sql_;
    parsed_ = true;
    // The statement in hand was prepared from the old text; clearing the flag makes the next
    // prepare drop it.
    prepared_ = false;
    // With the check off the text reaches the engine as written, and a ':' in it is no parameter.
    // Since paramSlots_ is empty, bind refuses such a statement if the engine finds parameters in
    // it.
    if (!paramCheck_) {
        params_.clear();
        paramSlots_.clear();
        positionalText_ = text;
        return;
    }
    // The earlier parameters are set aside so that their values can be carried over by name at the
    // end.
    std::vector<Param> old;
    old.swap(params_);
    paramSlots_.clear();
    QString out;
    out.reserve(text.size());
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n;) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    // A doubled quote is a quote inside the literal and does not end it, so 'it''s
                    // :X' is copied whole and gives no parameter. An unclosed literal runs to the
                    // end of the text.
                    if (j + 1 < n && text[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            out += text.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            // The copy stops before the line break, which the next turn of the loop adds as an
            // ordinary character; without it the following line would become part of the comment.
            int j = text.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            out += text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            int j = text.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n &&
                   (text[i + 1].isLetter() || text[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < n && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_') || text[j] == QLatin1Char('$')))
                ++j;
            const QString name = text.mid(i + 1, j - i - 1);
            int index = -1;
            for (size_t k = 0; k < params_.size(); ++k)
                if (params_[k].name().compare(name, Qt::CaseInsensitive) == 0)
                    index = static_cast<int>(k);
            if (index < 0) {
                params_.emplace_back(name);
                index = static_cast<int>(params_.size()) - 1;
            }
            // Slots follow the '?' marks in the text, parameters the distinct names. "A = :X OR B
            // = :X OR C = :Y" gives two parameters and the slots 0, 0, 1, so bind sends the value
            // of X twice.
            paramSlots_.push_back(index);
            out += QLatin1Char('?');
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    // A text that keeps its parameters keeps their values, as when a caller appends a line.
    for (Param& p : params_)
        for (const Param& o : old)
            if (o.name().compare(p.name(), Qt::CaseInsensitive) == 0)
                p.setValue(o.value());
    positionalText_ = out;
}

// The reference points into params_ and holds only until a changed text is parsed, which rebuilds
// the list.
Param& Query::paramByName(const QString& name)
{
    parseParams();
    // A loop binds the same names in the same order row after row: the one after the last is tried first.
    if (nextParam_ < params_.size()) {
        Param& p = params_[nextParam_];
        if (p.chamadoPor(name))
            return params_[nextParam_++];
        if (p.name() == name) {
            p.lembraChamada(name);
            return params_[nextParam_++];
        }
    }
    // Callers nearly always write the name as the text does; the case-blind search is the fallback.
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name() == name) {
            // The guess moves on to the parameter after the match. After the last of three it is
            // 3, past the end, so the next round finds the first name by this search and sets it
            // to 1.
            nextParam_ = i + 1;
            params_[i].lembraChamada(name);
            return params_[i];
        }
    for (Param& p : params_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw DbError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

QStringList Query::paramNames()
{
    parseParams();
    QStringList names;
    for (const Param& p : params_)
        names << p.name();
    return names;
}

// Values whose name does not occur in the text are skipped, so one map can serve texts that use
// different parts of it.
void Query::setParamsUsed(const QVariantMap& values)
{
    const QStringList names = paramNames();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (names.contains(it.key(), Qt::CaseInsensitive))
            setParam(it.key(), it.value());
}

void Query::unprepare()
{
    // The cursor and the rows depend on the statement, so they go before it does.
    close();
    auto drop = [](auto*& iface) {
        if (iface) {
            // A failed release must not stop the rest of the cleanup, which also runs after a
            // failed prepare.
            try { iface->release(); } catch (...) { }
            iface = nullptr;
        }
    };
    drop(inMeta_);
    drop(outMeta_);
    if (statement_) {
        fb::Status st;
        try {
            // A successful free also gives up the interface; only when it fails is the reference
            // still held and released by hand.
            statement_->free(&st);
        } catch (const FbException&) {
            statement_->release();
        }
        statement_ = nullptr;
    }
    // The parsed text and the parameter values stay, so the query can be prepared again without
    // setting them anew.
    prepared_ = false;
    executed_ = false;
    columns_.clear();
    inputs_.clear();
    clearFields();
}

Query::Column Query::describe(fb::Status& st, IMessageMetadata* meta, unsigned i)
{
    // The offsets are places inside the message buffer, as laid out by the engine; bind writes and
    // storeRow reads at them.
    Column c;
    c.type = meta->getType(&st, i);
    c.subType = static_cast<unsigned>(meta->getSubType(&st, i));
    c.scale = meta->getScale(&st, i);
    c.length = meta->getLength(&st, i);
    c.offset = meta->getOffset(&st, i);
    c.nullOffset = meta->getNullOffset(&st, i);
    c.charset = meta->getCharSet(&st, i);
    return c;
}

void Query::prepare()
{
    parseParams();
    if (statement_ && prepared_)
        return;
    unprepare();
    parseParams();
    Database& db = *database_;
    if (!db.connected())
        db.open();
    // The engine prepares a statement within a transaction, so one has to be running before the
    // call below.
    transaction_->ensureStarted();
    fb::Status st;
    FB_TRY {
        const QByteArray text = positionalText_.toUtf8();
        Database::OnTheWire naRede(db, Database::Call::Read);
        statement_ = db.attachment()->prepare(&st, transaction_->handle(), 0, text.constData(), 3,
                                              IStatement::PREPARE_PREFETCH_METADATA);
        statementType_ = statement_->getType(&st);
        inMeta_ = statement_->getInputMetadata(&st);
        outMeta_ = statement_->getOutputMetadata(&st);
        inputs_.clear();
        for (unsigned i = 0, n = inMeta_->getCount(&st); i < n; ++i)
            inputs_.push_back(describe(st, inMeta_, i));
        inputLength_ = inMeta_->getMessageLength(&st);
        const unsigned count = outMeta_->getCount(&st);
        rowLength_ = outMeta_->getMessageLength(&st);
        QStringList seen;
        for (unsigned i = 0; i < count; ++i) {
            const Column c = describe(st, outMeta_, i);
            columns_.push_back(c);
            QString name = QString::fromUtf8(outMeta_->getAlias(&st, i)).toUpper();
            if (name.isEmpty())
                name = QString::fromUtf8(outMeta_->getField(&st, i)).toUpper();
            // A second column of the same name gets a number, as the classic components did.
            QString unique = name;
            // Three columns named NOME become NOME, NOME1 and NOME2. Testing each candidate
            // against seen also passes over a numbered name that an earlier column already has.
            for (int k = 1; seen.contains(unique); ++k)
                unique = name + QString::number(k);
            seen << unique;
            const FieldType ft = fieldTypeOf(c.type, c.subType, c.scale);
            int size = 0;
            // The engine gives the length in bytes and the field wants characters: 80 bytes in
            // UTF-8 make a size of 20.
            if (c.type == SQL_VARYING || c.type == SQL_TEXT)
                size = static_cast<int>(c.length) / bytesPerChar(c.charset);
            addField(unique, ft, size, c.scale < 0 ? -c.scale : 0, false);
        }
        finishFields();
    }
    catch (const FbException& e) {
        // A failure halfway leaves a statement, metadata or columns behind; they are cleared
        // before the error goes up, so that the next attempt starts from nothing.
        unprepare();
        fb::raise(e);
    }
    prepared_ = true;
}

fb::Status& Query::status()
{
    // Getting a status from the client allocates one; a query reuses its own for every call it repeats
    // per row or per execution (a raised error carries a copy of it).
    if (!status_)
        status_ = std::make_unique<fb::Status>();
    return *status_;
}

void Query::ensurePrepared()
{
    try {
        // Nothing runs on lost work, not even after the connection came back.
        transaction_->throwIfLost();
        // prepare returns early for a statement already prepared, before its own connection check,
        // so connection and transaction are seen to here on every run.
        if (!database_->connected())
            database_->open();
        transaction_->ensureStarted();
        prepare();
    } catch (DbError& e) {
        // The error carries whether writing work was under way, which the caller could not tell
        // from the failure itself.
        e.markWrite(onWritingWork());
        throw;
    }
}

bool Query::onWritingWork() const
{
    // Earlier writes in the same transaction count, even if this query only reads, because they
    // hang on the same connection.
    if (transaction_->hasWrites())
        return true;
    // Once prepared, the engine's own type decides: whatever is not a plain select counts as
    // writing, a select for update included.
    if (statement_)
        return statementType_ != isc_info_sql_stmt_select;
    // Not prepared (the attachment failed first): the text says what it was going to do.
    const QString texto = sqlText().trimmed();
    // "with" opens a common table expression and counts as reading too. Any other beginning, even
    // a comment before a select, counts as writing.
    return !texto.startsWith(QLatin1String("select"), Qt::CaseInsensitive) &&
           !texto.startsWith(QLatin1String("with"), Qt::CaseInsensitive);
}

void Query::bind(std::vector<unsigned char>& buffer)
{
    fb::Status& st = status();
    const unsigned count = static_cast<unsigned>(inputs_.size());
    // inputs_ comes from the engine and paramSlots_ from the parser. They differ, for instance,
    // when the text has a '?' of its own, and the loop below would then pair values with the wrong
    // places.
    if (count != paramSlots_.size())
        throw DbError(QStringLiteral("O comando tem %1 parâmetros e o texto %2").arg(count).arg(paramSlots_.size()));
    if (count == 0) {
        buffer.clear();
        return;
    }
    // One buffer holds the whole input message; each parameter writes its null flag and its data
    // at the offsets the engine gave.
    buffer.resize(inputLength_);
    for (unsigned i = 0; i < count; ++i) {
        const Param& p = params_[static_cast<size_t>(paramSlots_[i])];
        const QVariant& v = p.value();
        const Column& in = inputs_[i];
        unsigned char* data = buffer.data() + in.offset;
        short* null = reinterpret_cast<short*>(buffer.data() + in.nullOffset);
        const unsigned type = in.type;
        const bool nulo = !v.isValid() || v.isNull();
        // A parameter of type SQL_NULL, as in "? IS NULL", carries only the flag and has no data
        // to write.
        if (nulo || type == SQL_NULL) {
            *null = nulo ? -1 : 0;
            continue;
        }
        *null = 0;
        const int scale = in.scale;
        const unsigned length = in.length;
        // Gives the value in units of the parameter's last decimal: 12.34 for scale -2 becomes
        // 1234. The limits apply to these units, so a SMALLINT with two decimals takes at most
        // 327.67.
        auto scaled = [&](qint64 min, qint64 max) -> qint64 {
            qint64 units;
            const int tipo = v.typeId();
            // Whole numbers into whole columns, the common case, need no decimal conversion.
            if (scale == 0 && (tipo == QMetaType::Int || tipo == QMetaType::LongLong)) {
                units = v.toLongLong();
            } else if (tipo == QMetaType::Double) {
                // fromDouble may give no result, and that is reported as a value out of range.
                const auto d = Decimal::fromDouble(*static_cast<const double*>(v.constData()), -scale);
                if (!d)
                    throw DbError(QStringLiteral("Valor fora da faixa: %1").arg(dbvalue::toString(v)));
                units = d->units();
            } else {
                units = dbvalue::toDecimal(v, -scale).units();
            }
            // The callers narrow the result with a cast, so a value too large has to be stopped
            // here.
            if (units < min || units > max)
                throw DbError(QStringLiteral("Valor fora da faixa para o parâmetro %1: %2").arg(p.name(), dbvalue::toString(v)));
            return units;
        };
        switch (type) {
        case SQL_VARYING: {
            // The common text goes straight into the message, without a UTF-8 copy of its own.
            QString texto;
            const bool ehTexto = fitText(v, length, in.charset, p.name(), texto);
            if (ehTexto) {
                unsigned short len = 0;
                // A varying text is a two-byte length followed by the bytes, so the text is
                // written behind the place of the length, which is filled in once it is known.
                if (utf8Into(texto, data + sizeof(len), length, len)) {
                    std::memcpy(data, &len, sizeof(len));
                    break;
                }
            }
            const QByteArray t = ehTexto ? texto.toUtf8() : textOf(v);
            // The copy is held to the parameter's length so that it cannot run into the data of
            // the next one.
            const unsigned short len = static_cast<unsigned short>(std::min<unsigned>(static_cast<unsigned>(t.size()), length));
            std::memcpy(data, &len, sizeof(len));
            std::memcpy(data + sizeof(len), t.constData(), len);
            break;
        }
        case SQL_TEXT: {
            QString texto;
            const QByteArray t = fitText(v, length, in.charset, p.name(), texto) ? texto.toUtf8() : textOf(v);
            // Fixed-length text is padded with blanks, so the field is blanked before the value
            // goes over it: "AB" in five bytes leaves three blanks. Otherwise bytes of an earlier
            // run would remain, since the buffer is reused.
            std::memset(data, ' ', length);
            std::memcpy(data, t.constData(), std::min<unsigned>(static_cast<unsigned>(t.size()), length));
            break;
        }
        // The limits given are those of the type being written, so the cast after the check loses
        // nothing.
        case SQL_SHORT: { short x = static_cast<short>(scaled(std::numeric_limits<short>::min(), std::numeric_limits<short>::max())); std::memcpy(data, &x, sizeof(x)); break; }
        case SQL_LONG: { ISC_LONG x = static_cast<ISC_LONG>(scaled(std::numeric_limits<ISC_LONG>::min(), std::numeric_limits<ISC_LONG>::max())); std::memcpy(data, &x, sizeof(x)); break; }
        case SQL_INT64: { ISC_INT64 x = scaled(std::numeric_limits<ISC_INT64>::min(), std::numeric_limits<ISC_INT64>::max()); std::memcpy(data, &x, sizeof(x)); break; }
        case SQL_FLOAT: { float x = static_cast<float>(dbvalue::toDouble(v)); std::memcpy(data, &x, sizeof(x)); break; }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: { double x = dbvalue::toDouble(v); std::memcpy(data, &x, sizeof(x)); break; }
        case SQL_TYPE_DATE: {
            const QDate d = dbvalue::toDate(v);
            // An invalid date has no year, month or day to encode, so it is refused with the
            // parameter's name.
            if (!d.isValid())
                throw DbError(QStringLiteral("Data inválida para o parâmetro %1: %2").arg(p.name(), dbvalue::toString(v)));
            ISC_DATE x = encodeDate(d);
            std::memcpy(data, &x, sizeof(x));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME x = encodeTime(dbvalue::toTime(v));
            std::memcpy(data, &x, sizeof(x));
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = dbvalue::toDateTime(v);
            if (!dt.isValid())
                throw DbError(QStringLiteral("Data inválida para o parâmetro %1: %2").arg(p.name(), dbvalue::toString(v)));
            ISC_TIMESTAMP x;
            x.timestamp_date = encodeDate(dt.date());
            x.timestamp_time = encodeTime(dt.time());
            std::memcpy(data, &x, sizeof(x));
            break;
        }
        case SQL_BOOLEAN: { FB_BOOLEAN x = dbvalue::toBool(v) ? FB_TRUE : FB_FALSE; std::memcpy(data, &x, sizeof(x)); break; }
        case SQL_BLOB: {
            // A binary blob given text keeps it in Windows-1252, as the earlier program wrote its
            // notes; a text blob takes UTF-8 and the server translates.
            const QByteArray bytes = in.subType == 1 || v.typeId() == QMetaType::QByteArray ? textOf(v)
                                                                                             : br::paraWindows1252(dbvalue::toString(v));
            ISC_QUAD id;
            // Without an attachment there is nothing to create the blob on; the error raised has
            // the same network code as a connection lost during a call.
            if (!database_->attachment())
                throw DbError(QStringLiteral("A conexão com o banco de dados foi perdida"), 0, isc_network_error,
                              {isc_network_error});
            // The blob is written before the statement runs: a lost connection fails here.
            FB_TRY {
                Database::OnTheWire naRede(*database_, Database::Call::Write);
                IBlob* blob = database_->attachment()->createBlob(&st, transaction_->handle(), &id, 0, nullptr);
                for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
                    // Segment lengths are limited in the engine, so the content goes in pieces:
                    // 70000 bytes make two of 32768 and one of 4464. Empty content writes no
                    // segment and gives an empty blob, not NULL.
                    const unsigned chunk = static_cast<unsigned>(std::min<qsizetype>(32768, bytes.size() - pos));
                    blob->putSegment(&st, chunk, bytes.constData() + pos);
                }
                blob->close(&st);
            }
            catch (const FbException& fbe) {
                fb::raise(fbe, onWritingWork());
            }
            // The message carries only the blob's id; the content is already on the server, under
            // the same transaction.
            std::memcpy(data, &id, sizeof(id));
            break;
        }
        default:
            throw DbError(QStringLiteral("Tipo de parâmetro não suportado (%1) em %2").arg(type).arg(p.name()));
        }
    }
}

void Query::startResult()
{
    discardEdits();
    rows_.clear();
    // The blob cache finds its entries by row address, and the store uses its blocks again, so an
    // old entry could answer for a new row if it outlived the rows. discardEdits clears written_
    // for the same reason.
    blobCache_.clear();
    resetCalcStorage();
    active_ = true;
    // The transaction keeps the set of queries with a result open under it; close takes this one
    // out.
    transaction_->openQueries_.insert(this);
}

void Query::open()
{
    if (active_)
        close();
    ensurePrepared();
    // The rules run after the parameters are known and before bind, so values they set still reach
    // the statement.
    for (auto& rule : beforeOpen_)
        rule(*this);
    bind(input_);
    fb::Status& st = status();
    try {
        const bool leitura = statementType_ == isc_info_sql_stmt_select || statementType_ == isc_info_sql_stmt_select_for_upd;
        Database::OnTheWire naRede(*database_, leitura ? Database::Call::Read : Database::Call::Write);
        if (leitura) {
            // Opening the cursor stores no row; rows arrive later through fetchRows, as they are
            // asked for.
            cursor_ = statement_->openCursor(&st, transaction_->handle(), inMeta_, input_.data(), outMeta_, 0);
            startResult();
        } else {
            // A procedure or an insert with RETURNING gives its one row.
            message_.resize(rowLength_);
            statement_->execute(&st, transaction_->handle(), inMeta_, input_.data(), outMeta_, message_.data());
            // Marked once the call has succeeded; a statement the engine refused does not set it.
            transaction_->wrote_ = true;
            startResult();
            // A statement with no output columns opens as an empty result.
            if (!columns_.empty()) {
                storeRow(message_.data());
                computeCalcFields(0);
            }
        }
    } catch (const FbException& e) {
        // The failure may come after startResult has marked the query open and registered it, so
        // both are taken back.
        active_ = false;
        transaction_->openQueries_.erase(this);
        fb::raise(e, onWritingWork());
    }
    resetPosition();
    Q_EMIT dataReset();
}

void Query::execSql()
{
    if (active_)
        close();
    ensurePrepared();
    bind(input_);
    fb::Status& st = status();
    const bool hasOutput = !columns_.empty();
    // Cleared before the call so that rowsAffected gives 0 if the statement fails, and not the
    // count of an earlier run.
    executed_ = false;
    try {
        if (hasOutput)
            message_.resize(rowLength_);
        const bool leitura = statementType_ == isc_info_sql_stmt_select || statementType_ == isc_info_sql_stmt_select_for_upd;
        Database::OnTheWire naRede(*database_, leitura ? Database::Call::Read : Database::Call::Write);
        statement_->execute(&st, transaction_->handle(), inMeta_, input_.data(), hasOutput ? outMeta_ : nullptr,
                            hasOutput ? message_.data() : nullptr);
    } catch (const FbException& e) {
        fb::raise(e, onWritingWork());
    }
    executed_ = true;
    if (statementType_ != isc_info_sql_stmt_select && statementType_ != isc_info_sql_stmt_select_for_upd)
        transaction_->wrote_ = true;
    // The row returned by the call becomes a one-row result, so its values can be read through the
    // fields as after open.
    if (hasOutput) {
        startResult();
        storeRow(message_.data());
        computeCalcFields(0);
        resetPosition();
        Q_EMIT dataReset();
    }
    // Data definition changes the statements a connection may keep prepared.
    if (statementType_ == isc_info_sql_stmt_ddl)
        unprepare();
}

int Query::rowsAffected() const
{
    // Data definition statements are unprepared right after they run, so they give 0 as well.
    if (!executed_ || !statement_)
        return 0;
    fb::Status st;
    FB_TRY {
        Database::OnTheWire naRede(*database_, Database::Call::Other);
        return static_cast<int>(statement_->getAffectedRecords(&st));
    }
    FB_CATCH
}

void Query::releaseCursor()
{
    if (!cursor_)
        return;
    fb::Status st;
    try {
        std::optional<Database::OnTheWire> naRede;
        if (database_)
            naRede.emplace(*database_, Database::Call::Other);
        // A successful close gives up the interface; after a failure it is released by hand, and
        // either way the pointer is cleared below.
        cursor_->close(&st);
    } catch (const FbException&) {
        cursor_->release();
    }
    cursor_ = nullptr;
}

void Query::close()
{
    // Listeners hear of a reset only if a result was open, since unprepare also comes through here
    // for queries never opened.
    const bool was = active_;
    releaseCursor();
    active_ = false;
    discardEdits();
    rows_.clear();
    blobCache_.clear();
    resetCalcStorage();
    transaction_->openQueries_.erase(this);
    cur_ = -1;
    eof_ = bof_ = true;
    if (was)
        Q_EMIT dataReset();
}

int Query::fetchRows(int count)
{
    if (!cursor_ || count <= 0)
        return 0;
    fb::Status& st = status();
    const int before = rowCount();
    int fetched = 0;
    message_.resize(rowLength_);
    try {
        while (fetched < count) {
            Database::OnTheWire naRede(*database_, Database::Call::Read);
            // Any other answer means there are no more rows. Releasing the cursor makes later
            // calls return 0 at once. Asked for 100 with 30 left, the loop stores 30, drops the
            // cursor and returns 30.
            if (cursor_->fetchNext(&st, message_.data()) != IStatus::RESULT_OK) {
                releaseCursor();
                break;
            }
            storeRow(message_.data());
            ++fetched;
            // The row just stored is the last one: with 50 rows before, the first row fetched is
            // number 50.
            if (hasCalcFields())
                computeCalcFields(before + fetched - 1);
        }
    } catch (const FbException& e) {
        releaseCursor();
        fb::raise(e, onWritingWork());
    }
    // One signal covers the whole batch, with its first and last row numbers.
    if (fetched > 0 && rowsFollowed())
        Q_EMIT rowsFetched(before, before + fetched - 1);
    return fetched;
}

namespace {
// Blocks of closed queries, kept for the next query that fetches: a list refreshed after every save
// or a report walking a large result would otherwise have the system map and fault in fresh pages
// for every open, which costs more than copying the rows into them.
constexpr size_t kBlocosGuardados = 256;
// Each thread has a list of its own, so taking and returning blocks needs no lock.
std::vector<std::unique_ptr<unsigned char[]>>& blocosLivres()
{
    thread_local std::vector<std::unique_ptr<unsigned char[]>> livres;
    return livres;
}
} // namespace

void Query::RowStore::clear()
{
    auto& livres = blocosLivres();
    for (auto& b : blocks_)
        if (livres.size() < kBlocosGuardados)
            livres.push_back(std::move(b));
    blocks_.clear();
    wide_.clear();
    rows_.clear();
    // A full mark with no blocks makes the next allocate fetch a block before it uses
    // blocks_.back(), which would not exist.
    used_ = kBlockBytes;
}

unsigned char* Query::RowStore::allocate(size_t bytes)
{
    // A row wider than a block gets memory of its own and leaves the current block as it is.
    if (bytes > kBlockBytes) {
        wide_.push_back(std::make_unique_for_overwrite<unsigned char[]>(bytes));
        return wide_.back().get();
    }
    // A row does not cross blocks; what is left of the current one stays unused. Blocks do not
    // grow or move, so a row's address remains valid until clear, which rows_, written_ and the
    // blob cache depend on.
    if (used_ + bytes > kBlockBytes) {
        auto& livres = blocosLivres();
        if (!livres.empty()) {
            blocks_.push_back(std::move(livres.back()));
            livres.pop_back();
        } else {
            blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlockBytes));
        }
        used_ = 0;
    }
    unsigned char* p = blocks_.back().get() + used_;
    used_ += bytes;
    return p;
}

void Query::storeRow(const unsigned char* message)
{
    // One pass: room for the widest row, then what the texts did not use is handed back.
    const size_t n = columns_.size();
    const size_t widest = n * sizeof(quint32) + rowLength_;
    unsigned char* row = rows_.allocate(widest);
    // Each row starts with one four-byte offset per column, followed by the values without gaps.
    // For an integer and the text "ABC" the offsets are 8 and 12: the integer takes four bytes,
    // the text two for its length and three for itself, and the row ends at 17.
    size_t at = n * sizeof(quint32);
    for (size_t i = 0; i < n; ++i) {
        const Column& c = columns_[i];
        short null;
        std::memcpy(&null, message + c.nullOffset, sizeof(null));
        quint32 offset = kNullOffset;
        // A NULL takes no data, only the mark in its offset.
        if (!null) {
            offset = static_cast<quint32>(at);
            size_t size = c.length;
            if (c.type == SQL_VARYING) {
                unsigned short len;
                std::memcpy(&len, message + c.offset, sizeof(len));
                size = sizeof(len) + len;
            }
            std::memcpy(row + at, message + c.offset, size);
            at += size;
        }
        // Rows follow one another without padding and may start at an odd address, so offsets are
        // copied as bytes and not through a pointer.
        std::memcpy(row + i * sizeof(quint32), &offset, sizeof(offset));
    }
    rows_.giveBack(row, widest, at);
    rows_.add(row);
}

QVariant Query::readBlob(const unsigned char* idBytes, bool text) const
{
    ISC_QUAD id;
    std::memcpy(&id, idBytes, sizeof(id));
    QByteArray bytes;
    fb::Status st;
    FB_TRY {
        Database::OnTheWire naRede(*database_, Database::Call::Read);
        IBlob* blob = database_->attachment()->openBlob(&st, transaction_->handle(), &id, 0, nullptr);
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, sizeof(chunk), chunk, &got);
            // RESULT_SEGMENT means that the segment is longer than the buffer; the part received
            // is kept and the next call brings more of it.
            if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                bytes.append(chunk, static_cast<qsizetype>(got));
            else
                break;
        }
        blob->close(&st);
    }
    FB_CATCH
    if (text)
        return QString::fromUtf8(bytes);
    return bytes;
}

QVariant Query::storedValue(int row, int column) const
{
    const Column& c = columns_[static_cast<size_t>(column)];
    const unsigned char* base = rows_.row(row);
    // Values written by an edit win over the fetched bytes, which stay as they came. They are
    // found by row address, which does not change when rows are inserted or removed around it.
    if (!written_.empty()) {
        auto w = written_.find(base);
        if (w != written_.end())
            return w->second[static_cast<size_t>(column)];
    }
    quint32 offset;
    std::memcpy(&offset, base + static_cast<size_t>(column) * sizeof(offset), sizeof(offset));
    if (offset == kNullOffset)
        return QVariant();
    const unsigned char* data = base + offset;
    // Integers come back in units: 1234 with scale -2 becomes the Decimal 12.34, and without a
    // scale a plain 64-bit number.
    auto integer = [&](qint64 x) -> QVariant {
        if (c.scale < 0)
            return QVariant::fromValue(Decimal(x, -c.scale));
        return QVariant(x);
    };
    switch (c.type) {
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, data, sizeof(len));
        // Charset 1 is OCTETS, binary data, so the bytes are returned undecoded and, in the
        // fixed-length case below, untrimmed.
        if (c.charset == 1)
            return QByteArray(reinterpret_cast<const char*>(data + sizeof(len)), len);
        return QString::fromUtf8(reinterpret_cast<const char*>(data + sizeof(len)), len);
    }
    case SQL_TEXT: {
        if (c.charset == 1)
            return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(c.length));
        // Fixed-length text comes padded with blanks; callers compare it trimmed.
        unsigned len = c.length;
        while (len > 0 && data[len - 1] == ' ')
            --len;
        return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(len));
    }
    case SQL_SHORT: { short x; std::memcpy(&x, data, sizeof(x)); return integer(x); }
    case SQL_LONG: { ISC_LONG x; std::memcpy(&x, data, sizeof(x)); return integer(x); }
    case SQL_INT64: { ISC_INT64 x; std::memcpy(&x, data, sizeof(x)); return integer(x); }
    case SQL_FLOAT: { float x; std::memcpy(&x, data, sizeof(x)); return QVariant(static_cast<double>(x)); }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: { double x; std::memcpy(&x, data, sizeof(x)); return QVariant(x); }
    case SQL_TYPE_DATE: { ISC_DATE x; std::memcpy(&x, data, sizeof(x)); return QVariant(decodeDate(x)); }
    case SQL_TYPE_TIME: { ISC_TIME x; std::memcpy(&x, data, sizeof(x)); return QVariant(decodeTime(x)); }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, data, sizeof(x));
        return QVariant(QDateTime(decodeDate(x.timestamp_date), decodeTime(x.timestamp_time)));
    }
    case SQL_BOOLEAN: return QVariant(*data != 0);
    case SQL_BLOB: {
        // The row holds only the blob's id. The content is read from the server at the first
        // access and then kept until the rows are cleared, so a grid painting the same cell again
        // causes no new call.
        auto key = std::make_pair(base, column);
        auto it = blobCache_.find(key);
        if (it != blobCache_.end())
            return it->second;
        QVariant v = readBlob(data, c.subType == 1);
        blobCache_.emplace(key, v);
        return v;
    }
    default: return QVariant();
    }
}

// Finds the raw bytes of a column in the current row for the read functions below. False sends the
// caller to the general path: during an edit, while calculated fields are computed, without a
// current row or for a calculated column. True with data null means the column is NULL.
bool Query::currentCell(int column, const Column*& c, const unsigned char*& data) const
{
    if (editState_ != State::Browse || computingCalcFields() || cur_ < 0 || cur_ >= rows_.size() || column < 0 ||
        column >= static_cast<int>(columns_.size()))
        return false;
    const unsigned char* base = rows_.row(cur_);
    // The bytes of an edited row are out of date; its values are in written_.
    if (!written_.empty() && written_.count(base))
        return false;
    c = &columns_[static_cast<size_t>(column)];
    quint32 offset;
    std::memcpy(&offset, base + static_cast<size_t>(column) * sizeof(offset), sizeof(offset));
    data = offset == kNullOffset ? nullptr : base + offset;
    return true;
}

// Gives the stored units without applying the scale, so a caller has to look at c.scale itself.
bool Query::integerOf(const Column& c, const unsigned char* data, qint64& out)
{
    switch (c.type) {
    case SQL_SHORT: { short x; std::memcpy(&x, data, sizeof(x)); out = x; return true; }
    case SQL_LONG: { ISC_LONG x; std::memcpy(&x, data, sizeof(x)); out = x; return true; }
    case SQL_INT64: { ISC_INT64 x; std::memcpy(&x, data, sizeof(x)); out = x; return true; }
    default: return false;
    }
}

bool Query::readNull(int column, bool& out) const
{
    const Column* c;
    const unsigned char* data;
    if (!currentCell(column, c, data))
        return false;
    switch (c->type) {
    case SQL_VARYING: case SQL_TEXT: case SQL_SHORT: case SQL_LONG: case SQL_INT64: case SQL_FLOAT: case SQL_DOUBLE:
    case SQL_D_FLOAT: case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TIMESTAMP: case SQL_BOOLEAN: case SQL_BLOB:
        out = data == nullptr;
        return true;
    default:
        return false;   // a type the layer does not read is null to the general path
    }
}

bool Query::readString(int column, QString& out) const
{
    const Column* c;
    const unsigned char* data;
    if (!currentCell(column, c, data))
        return false;
    if (!data) {
        out = QString();
        return true;
    }
    if (c->type == SQL_VARYING && c->charset != 1) {
        unsigned short len;
        std::memcpy(&len, data, sizeof(len));
        out = QString::fromUtf8(reinterpret_cast<const char*>(data + sizeof(len)), len);
        return true;
    }
    if (c->type == SQL_TEXT && c->charset != 1) {
        unsigned len = c->length;
        while (len > 0 && data[len - 1] == ' ')
            --len;
        out = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(len));
        return true;
    }
    qint64 x;
    if (integerOf(*c, data, x)) {
        // A scaled integer goes through Decimal so that the decimals appear in the text; 1234 with
        // scale -2 must not read as "1234".
        out = c->scale < 0 ? Decimal(x, -c->scale).toString() : QString::number(x);
        return true;
    }
    return false;
}

bool Query::readInt64(int column, qint64& out) const
{
    const Column* c;
    const unsigned char* data;
    if (!currentCell(column, c, data))
        return false;
    // NULL reads as zero, the empty value of the type, and counts as answered.
    if (!data) {
        out = 0;
        return true;
    }
    // A scaled value rounds through the general conversion.
    return c->scale == 0 && integerOf(*c, data, out);
}

bool Query::readDecimal(int column, int scale, Decimal& out) const
{
    const Column* c;
    const unsigned char* data;
    if (!currentCell(column, c, data))
        return false;
    if (!data) {
        out = Decimal(0, scale);
        return true;
    }
    qint64 x;
    // Only a request for the column's own scale is answered here, such as 2 for a column of scale
    // -2; another scale needs rounding or padding and is left to the general conversion.
    if (-c->scale != scale || !integerOf(*c, data, x))
        return false;
    out = Decimal(x, scale);
    return true;
}

bool Query::readDate(int column, QDate& out) const
{
    const Column* c;
    const unsigned char* data;
    if (!currentCell(column, c, data))
        return false;
    if (!data) {
        out = QDate();
        return true;
    }
    if (c->type == SQL_TYPE_DATE) {
        ISC_DATE x;
        std::memcpy(&x, data, sizeof(x));
        out = decodeDate(x);
        return true;
    }
    // A timestamp gives its date and the time of day is dropped.
    if (c->type == SQL_TIMESTAMP) {
        ISC_TIMESTAMP x;
        std::memcpy(&x, data, sizeof(x));
        out = decodeDate(x.timestamp_date);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- editing

int Query::RowStore::indexOf(const unsigned char* row, int hint) const
{
    // The hint is where the row was last seen. Insertions and deletions may have shifted it since,
    // and then the whole list is searched; -1 means the row is no longer listed.
    if (hint >= 0 && hint < size() && rows_[static_cast<size_t>(hint)] == row)
        return hint;
    auto it = std::find(rows_.begin(), rows_.end(), row);
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

bool Query::writesRows() const
{
    return statement_ && (statementType_ == isc_info_sql_stmt_insert || statementType_ == isc_info_sql_stmt_update ||
                          statementType_ == isc_info_sql_stmt_delete);
}

std::vector<QVariant> Query::rowValues(int row) const
{
    std::vector<QVariant> values(columns_.size());
    // Reading through storedValue brings in values from earlier edits, and loads from the server
    // any blob of the row not read yet.
    for (size_t c = 0; c < columns_.size(); ++c)
        values[c] = storedValue(row, static_cast<int>(c));
    return values;
}

void Query::requireActive() const
{
    if (!active_)
        throw DbError(QStringLiteral("A consulta '%1' não está aberta").arg(objectName()));
}

void Query::requireWritable(UpdateKind kind) const
{
    if (!update_)
        throw DbError(QStringLiteral("A consulta '%1' não tem comandos de gravação").arg(objectName()));
    update_->requireSql(kind, *this);
}

// Cached changes not yet applied are dropped too, and no statement runs for them. close and
// startResult both come through here, so applyUpdates has to be called before them.
void Query::discardEdits()
{
    editState_ = State::Browse;
    buffer_.clear();
    bufferOld_.clear();
    editRow_ = -1;
    changes_.clear();
    written_.clear();
}

void Query::fetchRest()
{
    const ControlsDisabled walk(*this);
    // The loop ends because fetchRows releases the cursor when the rows run out, and also before
    // it throws.
    while (cursor_)
        fetchRows(1000);
}

QVariant Query::currentValue(int column) const
{
    // While calculated fields are computed, the row in question need not be the one being edited,
    // so the buffer is left out.
    if (editState_ != State::Browse && !computingCalcFields()) {
        if (column < static_cast<int>(buffer_.size())) {
            // During an edit the buffer speaks only for the edited row; if the current record has
            // moved, the stored values are shown.
            if (editState_ == State::Insert || cur_ == editRow_)
                return buffer_[static_cast<size_t>(column)];
        } else if (editState_ == State::Insert) {
            return QVariant();   // a new row has no calculated values until it is posted
        }
    }
    return DataSet::currentValue(column);
}

void Query::writeValue(int column, const QVariant& v)
{
    // Calculated columns, and writes made while calculated fields are computed, go to the base
    // class and need no edit.
    if (column < dataFieldCount() && !computingCalcFields()) {
        if (editState_ == State::Browse || !active_)
            throw DbError(QStringLiteral("A consulta '%1' não está em edição").arg(objectName()));
        buffer_[static_cast<size_t>(column)] = v;
        return;
    }
    DataSet::writeValue(column, v);
}

void Query::edit()
{
    requireActive();
    if (editState_ != State::Browse)
        return;
    // With no record to change, editing an empty result starts a new one.
    if (isEmpty()) {
        append();
        return;
    }
    editRow_ = cur_;
    // The values before the edit are handed to the update statements along with the new ones, and
    // let cancelUpdates restore the row.
    bufferOld_ = rowValues(cur_);
    buffer_ = bufferOld_;
    editState_ = State::Edit;
}

void Query::append()
{
    requireActive();
    if (editState_ != State::Browse)
        post();
    buffer_.assign(columns_.size(), QVariant());
    bufferOld_ = buffer_;
    // -1 stands for the end of the result; keep then reads the remaining rows before it adds the
    // new one.
    insertAt_ = -1;
    editState_ = State::Insert;
}

void Query::insert()
{
    append();
    // Set after append, which resets it. The new row goes before the current one, or to place 0
    // when there is none.
    insertAt_ = std::max(cur_, 0);
}

void Query::cancel()
{
    if (editState_ == State::Browse)
        return;
    buffer_.clear();
    bufferOld_.clear();
    editState_ = State::Browse;
    editRow_ = -1;
    // Controls that showed the typed values show the row again.
    if (cur_ >= 0)
        Q_EMIT rowChanged(cur_);
}

void Query::post()
{
    if (!active_ || editState_ == State::Browse)
        return;
    const bool inserting = editState_ == State::Insert;
    Change change{inserting ? UpdateKind::Insert : UpdateKind::Modify, nullptr, inserting ? insertAt_ : editRow_,
                  buffer_, bufferOld_};
    // Checked before anything changes, so a query without the needed command keeps its buffer and
    // its state.
    requireWritable(change.kind);
    if (!inserting)
        change.row = rows_.row(editRow_);
    if (!cached_) {
        std::vector<Change> one{change};
        // If this throws, the buffer and the edit state are still in place, and the values can be
        // corrected and posted again. On success the change may come back with values read again
        // from the database.
        runChanges(one);
        change = std::move(one.front());
    }
    buffer_.clear();
    bufferOld_.clear();
    editState_ = State::Browse;
    editRow_ = -1;
    // The state is already Browse here, so listeners reached by the signals of keep read the
    // stored rows and not the buffer. For an insert, keep also fills in the row's address and
    // position, which undo needs, so the change is cached only afterwards.
    keep(change);
    if (cached_)
        changes_.push_back(std::move(change));
}

void Query::deleteRecord()
{
    requireActive();
    // A new row that was never posted exists only in the buffer, so cancelling is all there is to
    // do.
    if (editState_ == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (isEmpty() || cur_ < 0)
        throw DbError(QStringLiteral("A consulta '%1' está vazia").arg(objectName()));
    requireWritable(UpdateKind::Delete);
    const std::vector<QVariant> values = rowValues(cur_);
    // The address stays good after the row leaves the list, because its bytes remain in the store;
    // undo can put the same row back.
    Change change{UpdateKind::Delete, rows_.row(cur_), cur_, values, values};
    if (!cached_) {
        std::vector<Change> one{change};
        runChanges(one);
    }
    keep(change);
    if (cached_)
        changes_.push_back(std::move(change));
}

void Query::setCachedUpdates(bool on)
{
    // Once caching is off, post runs its statements at once, ahead of changes still waiting.
    if (!on && !changes_.empty())
        throw DbError(QStringLiteral("A consulta '%1' tem alterações pendentes: aplique-as ou cancele-as antes").arg(objectName()));
    cached_ = on;
}

void Query::applyUpdates()
{
    requireActive();
    // A record still being edited joins the cached changes before they are run.
    post();
    if (changes_.empty())
        return;
    // Every kind is checked before the first statement runs, so a missing command stops the batch
    // with nothing written.
    for (const Change& c : changes_)
        requireWritable(c.kind);
    // The statements run on a copy, so that a failure leaves the cached changes as they were.
    std::vector<Change> work = changes_;
    runChanges(work);
    changes_.clear();
    // The other rows have shown their values since they were posted; only rows read again from the
    // database can differ.
    for (const Change& c : work)
        if (c.refreshed)
            showValues(c.row, c.position, c.values);
}

void Query::cancelUpdates()
{
    cancel();
    if (changes_.empty())
        return;
    // Each position describes the rows as they stood when its change was made, so the last change
    // goes back first. From A, B, C, deleting row 0 twice leaves C; undoing backwards puts B and
    // then A at 0, while going forwards would end in B, A, C.
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it)
        undo(*it);
    changes_.clear();
    Q_EMIT dataReset();
    settleAt(std::max(cur_, 0));
}

void Query::transactionStatement(const QString& sql)
{
    // A query of its own, in the same transaction, leaves this one's text, statement and rows
    // alone.
    Query q(*database_, *transaction_);
    q.setParamCheck(false);
    q.setSql(sql);
    q.execSql();
}

// Runs the statements of the changes in order. Several statements (or one and the re-reading of
// its row) go inside a savepoint, so that a failure takes back the ones already run.
void Query::runChanges(std::vector<Change>& changes)
{
    UpdateSql& update = *update_;
    const bool refresh = update.hasSql(UpdateKind::Refresh);
    const bool atomic = changes.size() > 1 || refresh;
    // An open cursor could meet again a row written here; the rest is read before writing.
    for (const Change& c : changes)
        if (c.kind != UpdateKind::Delete) {
            fetchRest();
            break;
        }
    static const QString savepoint = QStringLiteral("GRAVACAO_DA_CONSULTA");
    if (atomic)
        transactionStatement(QStringLiteral("SAVEPOINT ") + savepoint);
    // Values read again are kept apart until all statements have succeeded, so a failure leaves
    // the caller's changes untouched.
    std::vector<std::vector<QVariant>> reread(changes.size());
    try {
        for (size_t i = 0; i < changes.size(); ++i) {
            const Change& c = changes[i];
            update.execSql(c.kind, *this, c.values, c.oldValues);
            if (refresh && c.kind != UpdateKind::Delete) {
                std::vector<QVariant> values = c.values;
                if (update.refreshRow(*this, values, c.oldValues))
                    reread[i] = std::move(values);
            }
        }
    } catch (...) {
        if (atomic) {
            // An error in the rollback is dropped so that the one that caused it goes up.
            try { transactionStatement(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint); } catch (...) { }
        }
        throw;
    }
    if (atomic) {
        // The statements have succeeded by now, and a savepoint not released ends with the
        // transaction, so a failure here is no reason to report an error.
        try { transactionStatement(QStringLiteral("RELEASE SAVEPOINT ") + savepoint); } catch (...) { }
    }
    for (size_t i = 0; i < changes.size(); ++i)
        if (!reread[i].empty()) {
            // An empty list marks a row that was not read again, which keeps the values it was
            // posted with.
            changes[i].values = std::move(reread[i]);
            changes[i].refreshed = true;
        }
}

// New values for a row in memory; position is where it was last seen.
void Query::showValues(const unsigned char* row, int position, const std::vector<QVariant>& values)
{
    written_[row] = values;
    const int r = rows_.indexOf(row, position);
    // A row changed and later deleted among the same cached changes is no longer listed. Its
    // values are stored all the same, but there is nothing to show.
    if (r < 0)
        return;
    if (hasCalcFields())
        computeCalcFields(r);
    Q_EMIT rowChanged(r);
}

// Puts a change into the rows in memory and tells the views.
void Query::keep(Change& change)
{
    switch (change.kind) {
    case UpdateKind::Modify:
        showValues(change.row, change.position, change.values);
        break;
    case UpdateKind::Insert: {
        // The end is known only when all rows have been fetched; rows arriving later would
        // otherwise land behind the new one.
        if (change.position < 0)
            fetchRest();
        const int at = change.position < 0 ? rowCount() : std::min(change.position, rowCount());
        // The new row's place in the store: every column NULL there, its values kept beside it.
        const size_t header = columns_.size() * sizeof(quint32);
        unsigned char* row = rows_.allocate(std::max<size_t>(header, 1));
        std::memset(row, 0xFF, header);
        change.row = row;
        change.position = at;
        written_[row] = change.values;
        // Taken before the insertion, which changes rowCount.
        const bool atEnd = at == rowCount();
        rows_.insert(at, row);
        insertCalcRow(at);
        if (hasCalcFields())
            computeCalcFields(at);
        // A row at the end is announced like a fetched one. Anywhere else the rows after it change
        // their numbers, so the views start over.
        if (atEnd)
            Q_EMIT rowsFetched(at, at);
        else
            Q_EMIT dataReset();
        eof_ = bof_ = false;
        cur_ = -1;
        setCurrent(at);
        break;
    }
    case UpdateKind::Delete:
        // Row and calculated values go together before the signal, so a listener does not find the
        // two out of step.
        rows_.erase(change.position);
        removeCalcRow(change.position);
        Q_EMIT rowRemoved(change.position);
        settleAt(change.position);
        break;
    case UpdateKind::Refresh:
        break;
    }
}

void Query::undo(const Change& change)
{
    switch (change.kind) {
    case UpdateKind::Modify:
        // The old values are written over the row instead of returning to the fetched bytes, since
        // the row may have been edited several times and each undo goes back one step.
        showValues(change.row, change.position, change.oldValues);
        break;
    case UpdateKind::Insert: {
        // The row is looked up by address, with its position as a hint only.
        const int r = rows_.indexOf(change.row, change.position);
        if (r >= 0) {
            rows_.erase(r);
            removeCalcRow(r);
        }
        written_.erase(change.row);
        break;
    }
    case UpdateKind::Delete:
        // As later changes have been undone by now, the position fits the list again.
        rows_.insert(change.position, change.row);
        insertCalcRow(change.position);
        if (hasCalcFields())
            computeCalcFields(change.position);
        break;
    case UpdateKind::Refresh:
        break;
    }
}

// The current record after rows went away: the one now at that place, or the last.
void Query::settleAt(int row)
{
    cur_ = -1;
    // When the last fetched row was removed and the cursor still has rows, one more is fetched so
    // that it can take the place.
    if (row >= rowCount() && cursor_)
        fetchRows(1);
    if (rowCount() == 0) {
        eof_ = bof_ = true;
        notifyCurrent();
        return;
    }
    eof_ = false;
    bof_ = false;
    setCurrent(std::min(row, rowCount() - 1));
}

int ExecutaSql(Transaction& transacao, const QString& sql, const QVariantMap& parametros)
{
    // The statement runs in the caller's transaction, and ending that transaction is left to the
    // caller.
    Query q(transacao.database(), transacao);
    q.setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
    return q.rowsAffected();
}
