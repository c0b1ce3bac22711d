/*
 * Streams a table into an .xlsx file without holding it in memory. XlsxWriter::Impl builds each
 * part's XML text into pieces of about 1 MiB and hands them to a ZipThread, which deflates them on
 * its own thread, writes them behind each part's local header, patches that header with the final
 * sizes and CRC, and ends with the central directory. Rows go into numbered sheets of at most
 * rowsPerSheet data rows, each under a bold title row, and cells must come in rising column order
 * after addRow. Everything is written to a "~name.part" file beside the target, which replaces the
 * target only when close succeeds; on any failure or cancel the part file is removed.
 */
#include "XlsxExport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// Replaces `target` by `source`, also when `target` exists.
bool replaceFile(const QString& source, const QString& target, QString& why)
{
#ifdef Q_OS_WIN
    // MOVEFILE_REPLACE_EXISTING lets one call overwrite an existing target; both paths are passed
    // as native-separator UTF-16.
    if (MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(source).utf16()),
                    reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
                    MOVEFILE_REPLACE_EXISTING))
        return true;
    // The Windows error code is not read, so every failure gets this one text.
    why = QStringLiteral("the file is in use or cannot be replaced");
    return false;
#else
    // On POSIX systems rename replaces an existing target in one step; the part file lives in the
    // target's own folder, so both paths are on the same file system.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    // The errno left by the failed rename becomes the reason text.
    why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#endif
}

// --- the zip file ---------------------------------------------------------------------------

// A piece of part text on its way to the deflating thread.
struct Piece {
    // Holds `capacity` allocated bytes, of which the first `size` are filled.
    std::unique_ptr<char[]> data;
    size_t size = 0;
    size_t capacity = 0;
};

// Also the size of the zip thread's deflate output buffer.
constexpr size_t PieceSize = size_t(1) << 20;
// With each piece at 1.25 MiB, the pieces hold about 5 MiB in all.
constexpr size_t PiecesInFlight = 4;   // bounds the memory: the builder waits for a free piece
// In zip headers a 32-bit field of all ones says the real value is in the zip64 extra field; sizes
// and offsets at or above it need zip64.
constexpr quint32 Over32 = 0xFFFFFFFFu;

// Little-endian, as zip requires: put16 of 0x1234 appends the bytes 0x34 then 0x12.
void put16(std::string& out, unsigned v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void put32(std::string& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}
void put64(std::string& out, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

// Writes the zip on its own thread: each part's text arrives in pieces, is deflated (ISA-L, level
// 1) into one deflate stream per part and written behind the part's local header; the central
// directory comes last. Every file access happens on this thread.
class ZipThread {
public:
    // Takes the time stamp once, so every entry carries the same DOS date and time.
    explicit ZipThread(QFile& file) : m_file(file)
    {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate day = now.date();
        const QTime time = now.time();
        // DOS date: years since 1980 in bits 9 to 15, month in bits 5 to 8, day in bits 0 to 4;
        // earlier years are clamped to 1980.
        m_dosDate = quint16(((std::max(day.year(), 1980) - 1980) << 9) | (day.month() << 5) | day.day());
        // Seconds are stored halved: 13:45:30 gives (13 << 11) | (45 << 5) | 15 = 28079.
        m_dosTime = quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
        for (size_t i = 0; i < PiecesInFlight; ++i) {
            Piece piece;
            // Each piece gets a quarter more room than PieceSize; the builder only hands a piece
            // on when the next write would not fit.
            piece.capacity = PieceSize + PieceSize / 4;
            piece.data.reset(new char[piece.capacity]);
            m_free.push_back(std::move(piece));
        }
        // Started last, so the free pieces and the date fields are ready before run() reads them.
        m_thread = std::thread([this] { run(); });
    }
    // Joining only ends once run() has taken a Finish or Quit job, so finish() or abandon() has to
    // be queued first.
    ~ZipThread() { stop(); }

    // The next part; `large` parts may pass 4 GiB and carry the zip64 sizes in their header.
    void beginPart(const char* name, bool large) { push({Job::Begin, name, large, {}}); }
    // The piece travels through the queue and returns to m_free once deflated, whether or not
    // deflation ran.
    void data(Piece piece) { push({Job::Data, {}, false, std::move(piece)}); }
    void endPart() { push({Job::End, {}, false, {}}); }
    // Writes the central directory and waits until every byte is written. Empty or why not.
    QString finish()
    {
        // One thread serves the queue in order, so Finish runs only after every Begin, Data and
        // End queued before it.
        push({Job::Finish, {}, false, {}});
        stop();
        return error();
    }
    // Ends the thread without finishing the file.
    void abandon()
    {
        // Once failed, Data jobs skip deflation and End skips the header patch, so Quit is reached
        // without further writing.
        fail(QStringLiteral("abandoned"));   // what is still queued is skipped
        push({Job::Quit, {}, false, {}});
        stop();
    }
    // A free piece to fill (waits while every piece is on its way).
    Piece takePiece()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Blocks the builder until the writing thread returns a piece, so at most PiecesInFlight
        // pieces are ever out.
        m_freed.wait(lock, [this] { return !m_free.empty(); });
        Piece piece = std::move(m_free.back());
        m_free.pop_back();
        // Only the fill level is reset; the buffer and its capacity are reused.
        piece.size = 0;
        return piece;
    }
    // A lock-free check made before every write and cell; the reason text itself is read under the
    // mutex through error().
    bool failed() const { return m_failed.load(std::memory_order_relaxed); }
    QString error() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_error;
    }

private:
    // Begin carries the part's name and zip64 flag, Data a filled piece; End, Finish and Quit
    // carry nothing.
    struct Job {
        enum Kind { Begin, Data, End, Finish, Quit } kind;
        std::string name;
        bool large = false;
        Piece piece;
    };
    // What the central directory needs of each finished part: its local header offset, compressed
    // and plain sizes and CRC-32.
    struct Entry {
        std::string name;
        quint64 offset = 0;
        quint64 compressed = 0;
        quint64 size = 0;
        quint32 crc = 0;
        bool large = false;
    };

    // The job is queued under the lock and the thread is woken after the lock is released.
    void push(Job job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_queued.notify_one();
    }
    void stop()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // Only the first reason is kept; later failures only set the flag.
    void fail(const QString& why)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_error.isEmpty())
            m_error = why;
        m_failed.store(true, std::memory_order_relaxed);
    }
    // After a failure every write is dropped, so a broken file gets no further bytes.
    void write(const char* data, size_t size)
    {
        if (failed() || size == 0)
            return;
        if (m_file.write(data, qint64(size)) != qint64(size))
            fail(m_file.errorString());
        // m_at is the file offset of the next byte, since the file was truncated on open and
        // writes are sequential apart from the header patches in end().
        m_at += size;
    }

    void run()
    {
        // ISA-L level 1 needs its own work buffer; one is allocated here and reused for every
        // part.
        std::vector<unsigned char> levelBuffer(ISAL_DEF_LVL1_DEFAULT);
        m_out.resize(PieceSize);
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_queued.wait(lock, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            switch (job.kind) {
            case Job::Begin:
                begin(std::move(job.name), job.large, levelBuffer);
                break;
            case Job::Data:
                // When the zip has failed, the data is dropped but the piece still goes back, or
                // takePiece would wait forever.
                if (!failed())
                    deflate(reinterpret_cast<unsigned char*>(job.piece.data.get()), job.piece.size, false);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_free.push_back(std::move(job.piece));
                }
                m_freed.notify_one();
                break;
            case Job::End:
                end();
                break;
            case Job::Finish:
                // The thread ends after the central directory; finish() then joins it and reads
                // the error.
                centralDirectory();
                return;
            case Job::Quit:
                return;
            }
        }
    }

    // Builds the local header; its length depends only on the name and the `large` flag, so the
    // patched header in end() overwrites the placeholder byte for byte.
    void localHeader(const Entry& entry, std::string& out) const
    {
        out.clear();
        put32(out, 0x04034b50);
        put16(out, entry.large ? 45 : 20);   // version needed: 4.5 for zip64
        put16(out, 0);                       // flags
        put16(out, 8);                       // deflate
        put16(out, m_dosTime);
        put16(out, m_dosDate);
        put32(out, entry.crc);
        // A large part always writes all ones here and keeps its real sizes in the zip64 field,
        // even when they turn out small.
        put32(out, entry.large ? Over32 : quint32(entry.compressed));
        put32(out, entry.large ? Over32 : quint32(entry.size));
        put16(out, unsigned(entry.name.size()));
        // The zip64 extra field is 4 bytes of id and length plus 16 bytes of sizes.
        put16(out, entry.large ? 20 : 0);
        out += entry.name;
        if (entry.large) {
            // Header id 1 is the zip64 extended information field; the plain size comes before the
            // compressed size.
            put16(out, 0x0001);
            put16(out, 16);
            put64(out, entry.size);
            put64(out, entry.compressed);
        }
    }

    // Writes a header with zero sizes and CRC as a placeholder and starts a fresh raw deflate
    // stream, so each part is its own stream.
    void begin(std::string name, bool large, std::vector<unsigned char>& levelBuffer)
    {
        m_entry = Entry();
        m_entry.name = std::move(name);
        m_entry.large = large;
        m_entry.offset = m_at;
        m_dataStart = 0;
        std::string header;
        localHeader(m_entry, header);
        write(header.data(), header.size());
        // Compressed data begins here; end() measures the compressed size from this offset.
        m_dataStart = m_at;
        isal_deflate_init(&m_stream);
        m_stream.level = 1;
        m_stream.level_buf = levelBuffer.data();
        m_stream.level_buf_size = quint32(levelBuffer.size());
        // Raw deflate with no gzip or zlib wrapper, as zip method 8 stores it.
        m_stream.gzip_flag = IGZIP_DEFLATE;
        m_stream.flush = NO_FLUSH;
    }

    void deflate(unsigned char* data, size_t size, bool last)
    {
        // The reflected CRC-32 that zip uses, chained from the previous piece's value and starting
        // from the 0 of a new Entry.
        m_entry.crc = crc32_gzip_refl(m_entry.crc, data, size);
        // Sizes and CRC are taken from the plain text before compressing.
        m_entry.size += size;
        m_stream.next_in = data;
        m_stream.avail_in = quint32(size);
        m_stream.end_of_stream = last ? 1 : 0;
        for (;;) {
            m_stream.next_out = m_out.data();
            m_stream.avail_out = quint32(m_out.size());
            if (isal_deflate(&m_stream) != COMP_OK) {
                fail(QStringLiteral("the compression failed"));
                return;
            }
            // Whatever the call produced is written at once, and the same output buffer is reused
            // on the next turn.
            write(reinterpret_cast<const char*>(m_out.data()), m_out.size() - m_stream.avail_out);
            if (failed())
                return;
            // A final call must run until the stream reaches ZSTATE_END; otherwise it stops when
            // the input is used up and the output was not full, since a full buffer may mean more
            // output is pending.
            if (last ? m_stream.internal_state.state == ZSTATE_END : (m_stream.avail_in == 0 && m_stream.avail_out != 0))
                return;
        }
    }

    // Flushes the final block, then writes the real sizes and CRC into the part's header in place.
    void end()
    {
        if (failed())
            return;
        deflate(nullptr, 0, true);
        if (failed())
            return;
        m_entry.compressed = m_at - m_dataStart;
        // A part begun as small has 32-bit size fields only, so it cannot record sizes at or above
        // 0xFFFFFFFF.
        if (!m_entry.large && (m_entry.size >= Over32 || m_entry.compressed >= Over32)) {
            fail(QStringLiteral("a small part grew past 4 GiB"));
            return;
        }
        // The sizes and checksum are known only now: the header gets them in place.
        std::string header;
        localHeader(m_entry, header);
        // Seeks back to the header, overwrites it and seeks back to the end, so later parts
        // continue at m_at.
        if (!m_file.seek(qint64(m_entry.offset)) || m_file.write(header.data(), qint64(header.size())) != qint64(header.size()) ||
            !m_file.seek(qint64(m_at))) {
            fail(m_file.errorString());
            return;
        }
        m_entries.push_back(m_entry);
    }

    // Each entry gets zip64 fields only for the values that overflow, so small files stay plain
    // zip.
    void centralDirectory()
    {
        if (failed())
            return;
        const quint64 start = m_at;
        std::string out;
        for (const Entry& e : m_entries) {
            const bool bigSize = e.size >= Over32 || e.compressed >= Over32;
            const bool bigOffset = e.offset >= Over32;
            std::string extra;
            // The zip64 extra field lists only the overflowing values, in this order: plain size,
            // compressed size, offset.
            if (bigSize) {
                put64(extra, e.size);
                put64(extra, e.compressed);
            }
            if (bigOffset)
                put64(extra, e.offset);
            put32(out, 0x02014b50);
            // Existing-comment aside, version 45 is also what readers need for zip64.
            put16(out, 45);   // made by: 4.5, MS-DOS attributes
            put16(out, (bigSize || bigOffset || e.large) ? 45 : 20);
            put16(out, 0);
            put16(out, 8);
            put16(out, m_dosTime);
            put16(out, m_dosDate);
            put32(out, e.crc);
            put32(out, bigSize ? Over32 : quint32(e.compressed));
            put32(out, bigSize ? Over32 : quint32(e.size));
            put16(out, unsigned(e.name.size()));
            // The extra field's length plus 4 bytes for its id and length words.
            put16(out, extra.empty() ? 0 : unsigned(extra.size() + 4));
            put16(out, 0);   // comment
            put16(out, 0);   // disk
            put16(out, 0);   // internal attributes
            put32(out, 0);   // external attributes
            put32(out, bigOffset ? Over32 : quint32(e.offset));
            out += e.name;
            if (!extra.empty()) {
                put16(out, 0x0001);
                put16(out, unsigned(extra.size()));
                out += extra;
            }
        }
        const quint64 size = out.size();
        const quint64 count = m_entries.size();
        // Any end-record field that would overflow calls for a zip64 end record and its locator;
        // 0xFFFF entries already counts as overflow.
        if (start >= Over32 || size >= Over32 || count >= 0xFFFF) {
            // The zip64 end record starts right after the central directory, and the locator
            // points to it.
            const quint64 record = start + size;
            put32(out, 0x06064b50);
            // Size of the rest of the record after this field: 2 + 2 + 4 + 4 + 8 + 8 + 8 + 8 = 44
            // bytes.
            put64(out, 44);
            put16(out, 45);
            put16(out, 45);
            put32(out, 0);
            put32(out, 0);
            put64(out, count);
            put64(out, count);
            put64(out, size);
            put64(out, start);
            // The locator: its signature, disk 0, the record's offset and a total of one disk.
            put32(out, 0x07064b50);
            put32(out, 0);
            put64(out, record);
            put32(out, 1);
        }
        // The classic end record; overflowing values are saturated to all ones, which sends
        // readers to the zip64 record.
        put32(out, 0x06054b50);
        put16(out, 0);
        put16(out, 0);
        put16(out, unsigned(std::min<quint64>(count, 0xFFFF)));
        put16(out, unsigned(std::min<quint64>(count, 0xFFFF)));
        put32(out, quint32(std::min<quint64>(size, Over32)));
        put32(out, quint32(std::min<quint64>(start, Over32)));
        put16(out, 0);
        write(out.data(), out.size());
        // Only a completed flush counts as success, so finish() reports a flush error too.
        if (!failed() && !m_file.flush())
            fail(m_file.errorString());
    }

    // Owned by XlsxWriter::Impl; after construction only the writing thread touches it.
    QFile& m_file;
    std::thread m_thread;
    // Guards m_jobs, m_free and m_error between the builder and the writing thread.
    mutable std::mutex m_mutex;
    // m_queued wakes the writing thread for new jobs; m_freed wakes the builder for returned
    // pieces.
    std::condition_variable m_queued;
    std::condition_variable m_freed;
    std::deque<Job> m_jobs;
    std::vector<Piece> m_free;
    std::atomic<bool> m_failed{false};
    QString m_error;

    // The writing thread's own.
    isal_zstream m_stream{};
    std::vector<unsigned char> m_out;
    std::vector<Entry> m_entries;
    Entry m_entry;
    // Bytes written so far, which equals the current file offset.
    quint64 m_at = 0;
    quint64 m_dataStart = 0;
    quint16 m_dosDate = 0;
    quint16 m_dosTime = 0;
};

// --- the texts of the parts -------------------------------------------------------------------

constexpr int MaxColumns = 16384;   // "A" to "XFD"

// Begins every XML part written here.
const char* const XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Column letters: 0 "A", 25 "Z", 26 "AA".
std::string columnName(int column)
{
    // Bijective base 26, written from the last letter: column 27 gives c = 28, letter 'B', then c
    // = 1, letter 'A', so "AB".
    std::string name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

// What each byte of a text asks of the escaping: 0 nothing, 1 an entity or _xHHHH_, 2 an
// underscore that may begin a literal "_xHHHH_".
struct EscapeTable {
    // Bytes of 0x80 and above stay 0, so multi-byte UTF-8 passes unchanged; carriage return is
    // among the control bytes marked 1.
    unsigned char kind[256];
    EscapeTable()
    {
        std::memset(kind, 0, sizeof kind);
        for (int c = 0; c < 0x20; ++c)
            if (c != '\t' && c != '\n')
                kind[c] = 1;
        kind[static_cast<unsigned char>('&')] = 1;
        kind[static_cast<unsigned char>('<')] = 1;
        kind[static_cast<unsigned char>('>')] = 1;
        kind[static_cast<unsigned char>('_')] = 2;
    }
};
// Built once at static initialization and only read afterwards.
const EscapeTable Escapes;

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The bytes of the first `limit` UTF-16 units of a valid UTF-8 text (no character cut in two).
size_t utf8Prefix(std::string_view text, int limit)
{
    // Counts UTF-16 units from the UTF-8 lead bytes, a four-byte sequence being a surrogate pair
    // of two units; with limit 3, "a", a four-byte character and "b" stop after 5 bytes.
    size_t at = 0;
    int units = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const int width = length == 4 ? 2 : 1;
        if (units + width > limit)
            break;
        units += width;
        // The min keeps a sequence cut short at the end of the text from running past it.
        at = std::min(text.size(), at + length);
    }
    return at;
}
}  // namespace

// --- the writer -------------------------------------------------------------------------------

struct XlsxWriter::Impl {
    QString path;
    QString partPath;   // written first, then moved over `path`
    QStringList titles;
    // Bounded in the constructor to between 1 and XlsxMaxRowsPerSheet.
    qint64 rowsPerSheet = XlsxMaxRowsPerSheet;
    // Column letters by index, grown on demand by cellStart.
    std::vector<std::string> columnNames;
    QFile file;
    std::unique_ptr<ZipThread> zip;
    Piece piece;   // the text being built
    // Data rows across all sheets, title rows not counted.
    qint64 rows = 0;
    // Data rows in the current sheet; 0 means no addRow yet, and cell calls are ignored until
    // then.
    qint64 rowInSheet = 0;
    int sheets = 0;
    bool inSheet = false;
    bool rowOpen = false;
    // The last column written in the current row; cells must come after it.
    int lastColumn = -1;
    // Decimal text of the current row number, reused in the row tag and in every cell reference of
    // the row.
    char rowNumber[24];
    int rowNumberLength = 0;
    QString error;
    bool closed = false;
    // Stateless, so each text converts on its own without state from the previous one.
    QStringEncoder toUtf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    std::string utf8Buffer;

    void fail(const QString& why)
    {
        if (error.isEmpty())
            error = why;
    }
    // False after any writer error, when the part file could not be opened, or when the zip thread
    // has failed.
    bool ok() const { return error.isEmpty() && zip && !zip->failed(); }

    // Hands the piece to the zip thread once it is full enough, and makes room for `more` bytes.
    void room(size_t more)
    {
        // When the bytes do not fit, the filled piece is sent first; a request larger than a whole
        // piece gets a buffer of exactly that size, which then joins the pool.
        if (piece.size + more <= piece.capacity)
            return;
        flush();
        if (more > piece.capacity) {
            piece.capacity = more;
            piece.data.reset(new char[more]);
        }
    }
    void flush()
    {
        if (piece.size == 0)
            return;
        // May block in takePiece until the writing thread returns a piece.
        zip->data(std::move(piece));
        piece = zip->takePiece();
    }
    void put(const char* text, size_t size)
    {
        room(size);
        std::memcpy(piece.data.get() + piece.size, text, size);
        piece.size += size;
    }
    void put(std::string_view text) { put(text.data(), text.size()); }
    // Appends without checking room: the caller made room for it.
    char* tail() { return piece.data.get() + piece.size; }

    // A whole small part.
    void part(const char* name, const std::string& text)
    {
        // Small parts never get zip64 fields, so each must stay under 4 GiB.
        zip->beginPart(name, false);
        put(text);
        flush();
        zip->endPart();
    }

    // Starts the next numbered sheet part with zip64 sizes allowed, writes its head and the bold
    // title row as row 1.
    void openSheet()
    {
        ++sheets;
        inSheet = true;
        rowInSheet = 0;
        zip->beginPart(QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheets).toLatin1().constData(), true);
        std::string head = XmlHead;
        head += "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                "<sheetViews><sheetView rightToLeft=\"1\"";
        // Only the first sheet is selected when the workbook opens.
        if (sheets == 1)
            head += " tabSelected=\"1\"";
        head += " workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
        if (!titles.isEmpty()) {
            head += "<cols>";
            for (int c = 0; c < titles.size(); ++c) {
                // Widths in characters of the default font, fitted to the title.
                const double characters = qBound(10.0, titles.at(c).size() * 1.3 + 2, 60.0);
                const double width = double(int(characters * 7 + 0.5) + 5) / 7;
                char number[32];
                // Shortest text that reads back as the same double.
                const auto end = std::to_chars(number, number + sizeof number, width).ptr;
                head += "<col min=\"" + std::to_string(c + 1) + "\" max=\"" + std::to_string(c + 1) + "\" width=\"" +
                        std::string(number, end) + "\" customWidth=\"1\"/>";
            }
            head += "</cols>";
        }
        head += "<sheetData>";
        put(head);
        // The titles, bold.
        startRow(1);
        for (int c = 0; c < titles.size(); ++c)
            textCell(c, std::string_view(), titles.at(c), true);
        // Without titles no cell was written, so no row element appears either.
        endRow();
    }

    void closeSheet()
    {
        // Does nothing when no sheet is open.
        if (!inSheet)
            return;
        endRow();
        put(std::string_view("</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                             "header=\"0.3\" footer=\"0.3\"/></worksheet>"));
        // The piece must reach the zip thread before endPart, or the sheet's tail would fall into
        // the next part.
        flush();
        zip->endPart();
        inSheet = false;
    }

    void startRow(qint64 number)
    {
        // Only records the number; the row tag is written with the row's first cell, so a row
        // without cells leaves no element.
        rowNumberLength = int(std::to_chars(rowNumber, rowNumber + sizeof rowNumber, number).ptr - rowNumber);
        lastColumn = -1;
        rowOpen = false;
    }
    void endRow()
    {
        if (rowOpen)
            put(std::string_view("</row>"));
        rowOpen = false;
    }
    // The cell's start up to its type: `<row r="N">` first when the row has no cell yet.
    bool cellStart(int column, std::string_view typeAndStyle)
    {
        // Columns must rise within a row and lie between 0 and MaxColumns - 1; otherwise the cell
        // is dropped and the whole export fails.
        if (column <= lastColumn || column < 0 || column >= MaxColumns) {
            fail(QStringLiteral("cell in column %1 written out of order").arg(column + 1));
            return false;
        }
        while (int(columnNames.size()) <= column)
            columnNames.push_back(columnName(int(columnNames.size())));
        lastColumn = column;
        const std::string& name = columnNames[size_t(column)];
        // The row number appears twice, in the row tag and in the cell reference; 64 bytes cover
        // the fixed tag text.
        room(64 + 2 * size_t(rowNumberLength) + name.size() + typeAndStyle.size());
        char* at = tail();
        if (!rowOpen) {
            std::memcpy(at, "<row r=\"", 8);
            at += 8;
            std::memcpy(at, rowNumber, size_t(rowNumberLength));
            at += rowNumberLength;
            *at++ = '"';
            *at++ = '>';
            rowOpen = true;
        }
        std::memcpy(at, "<c r=\"", 6);
        at += 6;
        std::memcpy(at, name.data(), name.size());
        at += name.size();
        std::memcpy(at, rowNumber, size_t(rowNumberLength));
        at += rowNumberLength;
        *at++ = '"';
        std::memcpy(at, typeAndStyle.data(), typeAndStyle.size());
        at += typeAndStyle.size();
        // The piece's fill level follows the write pointer.
        piece.size = size_t(at - piece.data.get());
        return true;
    }

    // An inline string cell from UTF-8 bytes, or from `qtext` when `bytes` is empty.
    void textCell(int column, std::string_view bytes, const QString& qtext, bool title)
    {
        if (bytes.empty()) {
            if (qtext.isEmpty())
                return;
            // Cut to XlsxMaxCellText UTF-16 units; a high surrogate left alone at the cut is
            // dropped with its missing half.
            QStringView cut = QStringView(qtext).left(XlsxMaxCellText);
            if (cut.size() < qtext.size() && cut.back().isHighSurrogate())
                cut.chop(1);   // not half a character
            // Each UTF-16 unit takes at most 3 UTF-8 bytes, and a surrogate pair takes 4 bytes for
            // two units, so this size always suffices.
            utf8Buffer.resize(size_t(cut.size()) * 3);
            char* end = toUtf8.appendToBuffer(utf8Buffer.data(), cut);
            bytes = std::string_view(utf8Buffer.data(), size_t(end - utf8Buffer.data()));
            if (bytes.empty())
                return;
        }
        // A text of no more bytes than the limit cannot have more UTF-16 units than that, so only
        // longer texts are cut.
        if (bytes.size() > size_t(XlsxMaxCellText))
            bytes = bytes.substr(0, utf8Prefix(bytes, XlsxMaxCellText));
        const unsigned char first = static_cast<unsigned char>(bytes.front());
        const unsigned char last = static_cast<unsigned char>(bytes.back());
        // Leading or trailing whitespace needs xml:space="preserve", or readers may trim it.
        const bool preserve = first == ' ' || first == '\t' || first == '\n' || first == '\r' || last == ' ' ||
                              last == '\t' || last == '\n' || last == '\r';
        if (!cellStart(column, title ? std::string_view(" s=\"1\" t=\"inlineStr\"><is><t")
                                     : std::string_view(" t=\"inlineStr\"><is><t")))
            return;
        // Every byte may become "_x005F_" (seven), plus the closing tags.
        room(bytes.size() * 7 + 64);
        char* at = tail();
        if (preserve) {
            std::memcpy(at, " xml:space=\"preserve\"", 21);
            at += 21;
        }
        *at++ = '>';
        const char* s = bytes.data();
        const char* const end = s + bytes.size();
        while (s < end) {
            // The plain run up to the next byte that needs a look.
            const char* run = s;
            // Copies the longest run of bytes that need no escaping in one memcpy.
            while (s < end && Escapes.kind[static_cast<unsigned char>(*s)] == 0)
                ++s;
            std::memcpy(at, run, size_t(s - run));
            at += s - run;
            if (s == end)
                break;
            const char c = *s++;
            switch (c) {
            case '&':
                std::memcpy(at, "&amp;", 5);
                at += 5;
                break;
            case '<':
                std::memcpy(at, "&lt;", 4);
                at += 4;
                break;
            case '>':
                std::memcpy(at, "&gt;", 4);
                at += 4;
                break;
            case '_':
                // A text that looks like an escaped character keeps its underscore escaped, or
                // readers would turn it into that character.
                if (end - s >= 6 && s[0] == 'x' && isHex(s[1]) && isHex(s[2]) && isHex(s[3]) && isHex(s[4]) &&
                    s[5] == '_') {
                    std::memcpy(at, "_x005F_", 7);
                    at += 7;
                } else {
                    *at++ = '_';
                }
                break;
            default: {
                // A control character, which XML cannot carry as itself.
                static const char hex[] = "0123456789ABCDEF";
                const unsigned char u = static_cast<unsigned char>(c);
                std::memcpy(at, "_x00", 4);
                at[4] = hex[u >> 4];
                at[5] = hex[u & 15];
                at[6] = '_';
                at += 7;
            }
            }
        }
        std::memcpy(at, "</t></is></c>", 13);
        at += 13;
        piece.size = size_t(at - piece.data.get());
    }

    void numberCell(int column, double value)
    {
        if (!std::isfinite(value)) {
            // A cell cannot hold them as numbers; their text is better than a damaged file.
            textCell(column, value != value ? "nan" : value > 0 ? "inf" : "-inf", QString(), false);
            return;
        }
        if (!cellStart(column, std::string_view("><v>")))
            return;
        room(48);
        char* at = tail();
        // Shortest round-trip form, so 0.1 is written as "0.1"; it never needs more than the 32
        // bytes given.
        at = std::to_chars(at, at + 32, value).ptr;
        std::memcpy(at, "</v></c>", 8);
        at += 8;
        piece.size = size_t(at - piece.data.get());
    }

    // Closes the last sheet and writes the package parts that list the sheets, so it runs only
    // after every row has been written.
    void finishParts()
    {
        closeSheet();
        std::string types = XmlHead;
        types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/xl/workbook.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                 "<Override PartName=\"/xl/styles.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                 "<Override PartName=\"/docProps/app.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
                 "<Override PartName=\"/docProps/core.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";
        std::string sheetList, relations;
        for (int s = 1; s <= sheets; ++s) {
            const std::string n = std::to_string(s);
            // Sheet N is relationship rIdN, so the workbook's sheet list and its relations agree.
            types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                     ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
            sheetList += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
            relations += "<Relationship Id=\"rId" + n +
                         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                         "Target=\"worksheets/sheet" + n + ".xml\"/>";
        }
        types += "</Types>";
        // The styles relation takes the first id after the sheets: with 3 sheets it is rId4.
        const std::string styleId = std::to_string(sheets + 1);
        relations += "<Relationship Id=\"rId" + styleId +
                     "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                     "Target=\"styles.xml\"/>";
        part("[Content_Types].xml", types);
        part("_rels/.rels",
             std::string(XmlHead) +
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" "
                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                 "Target=\"xl/workbook.xml\"/>"
                 "<Relationship Id=\"rId2\" "
                 "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
                 "Target=\"docProps/core.xml\"/>"
                 "<Relationship Id=\"rId3\" "
                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" "
                 "Target=\"docProps/app.xml\"/></Relationships>");
        part("docProps/app.xml",
             std::string(XmlHead) +
                 "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                 "<Application>Microsoft Excel</Application></Properties>");
        // Creation time in UTC, ISO 8601.
        const QByteArray created = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1();
        part("docProps/core.xml",
             std::string(XmlHead) +
                 "<cp:coreProperties "
                 "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                 "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                 "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + created.toStdString() +
                 "</dcterms:created></cp:coreProperties>");
        part("xl/workbook.xml",
             std::string(XmlHead) +
                 "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                 "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                 "<bookViews><workbookView xWindow=\"0\" yWindow=\"0\" windowWidth=\"16384\" windowHeight=\"8192\"/>"
                 "</bookViews><sheets>" + sheetList + "</sheets></workbook>");
        part("xl/_rels/workbook.xml.rels",
             std::string(XmlHead) +
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + relations +
                 "</Relationships>");
        // Style 0 the default, style 1 the bold titles.
        part("xl/styles.xml",
             std::string(XmlHead) +
                 "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                 "<fonts count=\"2\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/>"
                 "<family val=\"2\"/><scheme val=\"minor\"/></font>"
                 "<font><b/><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/><family val=\"2\"/>"
                 "<scheme val=\"minor\"/></font></fonts>"
                 "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                 "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                 "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                 "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                 "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                 "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs>"
                 "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                 "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
                 "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>");
    }
};

XlsxWriter::XlsxWriter(const QString& path, const QStringList& titles, qint64 rowsPerSheet) : d(std::make_unique<Impl>())
{
    d->path = path;
    d->titles = titles;
    // Zero or a negative value becomes 1 row per sheet.
    d->rowsPerSheet = qBound<qint64>(1, rowsPerSheet, XlsxMaxRowsPerSheet);
    for (int c = 0; c < titles.size() && c < MaxColumns; ++c)
        d->columnNames.push_back(columnName(c));
    const QFileInfo info(path);
    // For "out.xlsx" the part file is "~out.xlsx.part" in the same folder.
    d->partPath = info.dir().filePath(QStringLiteral("~") + info.fileName() + QStringLiteral(".part"));
    d->file.setFileName(d->partPath);
    // Finding out now that the folder cannot be written spares building every row for nothing.
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        // Without a zip thread ok() stays false, so every later call does nothing and close
        // reports this error.
        d->fail(d->file.errorString());
        return;
    }
    // The order matters: the thread must exist before a piece can be taken, and the piece before
    // openSheet writes.
    d->zip = std::make_unique<ZipThread>(d->file);
    d->piece = d->zip->takePiece();
    d->openSheet();
}

XlsxWriter::~XlsxWriter()
{
    // An unclosed writer is closed here, which finishes the file; cancel() has to be called first
    // to discard it.
    if (!d->closed)
        close();
}

void XlsxWriter::addRow()
{
    if (!d->ok())
        return;
    // With rowsPerSheet 3, the fourth addRow closes sheet 1 and opens sheet 2, whose first data
    // row is row 2 again.
    if (d->rowInSheet >= d->rowsPerSheet) {
        d->closeSheet();
        d->openSheet();
    } else {
        d->endRow();
    }
    ++d->rowInSheet;
    ++d->rows;
    // Row numbers are one past rowInSheet because the title row is row 1.
    d->startRow(d->rowInSheet + 1);
}

void XlsxWriter::utf8(int column, std::string_view value)
{
    // An empty value writes no cell, which is also how a cell is left blank.
    if (!d->ok() || d->rowInSheet == 0 || value.empty())
        return;
    d->textCell(column, value, QString(), false);
}

void XlsxWriter::text(int column, const QString& value)
{
    if (!d->ok() || d->rowInSheet == 0 || value.isEmpty())
        return;
    d->textCell(column, std::string_view(), value, false);
}

void XlsxWriter::number(int column, double value)
{
    // Non-finite values are written as text cells by numberCell.
    if (!d->ok() || d->rowInSheet == 0)
        return;
    d->numberCell(column, value);
}

int XlsxWriter::sheetCount() const
{
    return d->sheets;
}

qint64 XlsxWriter::rowCount() const
{
    return d->rows;
}

void XlsxWriter::cancel()
{
    // A second cancel, or a cancel after close, does nothing.
    if (d->closed)
        return;
    d->closed = true;
    if (d->zip)
        d->zip->abandon();
    d->zip.reset();
    d->file.close();
    // The target file is never touched by a cancel.
    QFile::remove(d->partPath);
}

QString XlsxWriter::close()
{
    // A repeated close returns the same message as the first.
    if (d->closed)
        return d->error.isEmpty() ? QString() : QDir::toNativeSeparators(d->path) + QStringLiteral(": ") + d->error;
    d->closed = true;
    if (d->zip) {
        // The closing parts are only written while nothing has failed.
        if (d->ok())
            d->finishParts();
        if (d->error.isEmpty()) {
            const QString why = d->zip->finish();
            // An empty `why` leaves the error empty, since fail keeps only a nonempty first
            // reason.
            d->fail(why);
        } else {
            // With an error already set the thread is ended without a central directory, and the
            // part file is deleted below.
            d->zip->abandon();
        }
        d->zip.reset();
        d->file.close();
        if (d->error.isEmpty()) {
            QString why;
            // Runs only after the file is closed, so the replaced file holds every byte.
            if (!replaceFile(d->partPath, d->path, why))
                d->fail(why);
        }
    }
    // On any error the part file is deleted and the message names the target path first.
    if (!d->error.isEmpty()) {
        QFile::remove(d->partPath);
        return QDir::toNativeSeparators(d->path) + QStringLiteral(": ") + d->error;
    }
    return QString();
}

// Fills an XlsxWriter from the cursor with WriteGridRows, using the column titles as each sheet's
// title row.
QString ExportGridToXlsx(const QString& path, ListCursor& cursor, const ListColumns& columns, qint64 rowsPerSheet,
                         XlsxProgress* progress)
{
    QStringList titles;
    for (int c = 0; c < columns.count(); ++c)
        titles << columns.title(c);
    XlsxWriter out(path, titles, rowsPerSheet);
    const bool complete = WriteGridRows(cursor, columns, out, progress);
    // A cancelled export deletes its part file, marks progress as stopped and returns no error.
    if (progress && progress->cancelled.load()) {
        out.cancel();
        progress->stopped = true;
        return QString();
    }
    if (!complete) {
        out.cancel();
        // Rows that could not be read also discard the part file and leave the target as it was.
        return QDir::toNativeSeparators(path) + QStringLiteral(": the rows could not be read");
    }
    return out.close();
}
