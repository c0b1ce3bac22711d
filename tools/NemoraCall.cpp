/*
 * Runs one gateway method from command-line arguments and prints the outcome as plain lines.
 * runNemoraCall parses the options and the METHOD and BODY arguments, checks the method name and
 * the JSON body, then calls TDm for rows by POST, for rows by GET, or by POST without rows. While
 * the call runs, every message box it raises is printed to `out` instead of being shown. Exit code
 * 0 means the gateway reported success, 1 that it reported failure, and 2 a usage error or a
 * JsonFieldError.
 */
#include "NemoraCall.h"

#include "MSGs.h"
#include "untDm.h"

#include <QRegularExpression>

namespace {
enum class Mode { Rows, Get, NoRows };

// Keeps every printed item on one line.
QString oneLine(QString text)
{
    // Escapes line breaks as literal backslash sequences, so a multi-line caption, text or message
    // cannot split one output line into several.
    text.replace(QLatin1String("\r\n"), QLatin1String("\\r\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

int badUsage(QTextStream& err, const QString& why)
{
    err << "nemora-call: " << why << '\n' << nemoraCallUsage() << '\n';
    err.flush();
    // Usage errors share code 2 with JsonFieldError, which keeps them apart from a
    // gateway-reported failure (1).
    return 2;
}
}  // namespace

QString nemoraCallUsage()
{
    return QStringLiteral("usage: nemora-call [--base URL] [--get | --no-rows] METHOD [BODY]");
}

int runNemoraCall(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString base = ServerBaseAddress;
    Mode mode = Mode::Rows;
    bool modeSet = false;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // After the first positional, everything is positional even if it starts with "--", so a
        // BODY or later option-like text is never parsed as an option.
        if (!positional.isEmpty() || !arg.startsWith(QLatin1String("--"))) {
            positional.append(arg);
        } else if (arg == QLatin1String("--base")) {
            if (i + 1 >= args.size())
                return badUsage(err, QStringLiteral("--base needs a URL"));
            base = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--base="))) {
            // mid(7) drops the seven characters of "--base="; an empty value is refused further
            // down.
            base = arg.mid(7);
        } else if (arg == QLatin1String("--get") || arg == QLatin1String("--no-rows")) {
            // Any second mode flag is refused, including a repeat such as --get --get.
            if (modeSet)
                return badUsage(err, QStringLiteral("--get and --no-rows exclude each other"));
            mode = arg == QLatin1String("--get") ? Mode::Get : Mode::NoRows;
            modeSet = true;
        } else {
            return badUsage(err, QStringLiteral("unknown option %1").arg(arg));
        }
    }
    if (positional.isEmpty())
        return badUsage(err, QStringLiteral("METHOD is missing"));
    if (positional.size() > 2)
        return badUsage(err, QStringLiteral("too many arguments"));

    // The method name is appended to the base address as it is; anything beyond a plain name
    // would change the path or add a query.
    const QString method = positional.at(0);
    // Anchored at both ends, so the whole name must consist of these characters; static, so it is
    // built once.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plainName.match(method).hasMatch())
        return badUsage(err, QStringLiteral("METHOD must be a plain method name"));
    if (base.isEmpty())
        return badUsage(err, QStringLiteral("--base needs a URL"));

    JsonBody body;
    if (positional.size() == 2) {
        if (mode == Mode::Get)
            return badUsage(err, QStringLiteral("a GET call sends no BODY"));
        // An empty optional covers both invalid JSON and JSON that is not an object.
        const std::optional<JsonBody> parsed = JsonBody::fromJsonText(positional.at(1).toUtf8());
        if (!parsed)
            return badUsage(err, QStringLiteral("BODY must be a JSON object"));
        body = *parsed;
    }

    TDm gateway;
    gateway.setBaseAddress(base);

    // The previous presenter is back however the call ends.
    ScopedSeam printBoxes(MessagePresenterSeam(), [&out](const MessageBoxRequest& box) {
        out << "box: " << oneLine(box.caption) << ": " << oneLine(box.text) << '\n';
        return int(mrOk);
    });

    bool result = false;
    QString message;
    std::optional<QJsonArray> rows;
    try {
        switch (mode) {
        case Mode::Rows: rows = gateway.CallPostMethod(method, result, message, body); break;
        case Mode::Get: rows = gateway.CallGetMethod(method, result, message); break;
        // This mode leaves `rows` empty, so the output reads "data: none".
        case Mode::NoRows: gateway.CallPostMethodWithOutResult(method, result, message, body); break;
        }
    } catch (const JsonFieldError& error) {
        // Only the error line is printed here; no result, message or data lines follow.
        out << "error: " << oneLine(QString::fromStdString(error.what())) << '\n';
        out.flush();
        return 2;
    }

    out << "result: " << (result ? "true" : "false") << '\n';
    out << "message: " << oneLine(message) << '\n';
    if (rows)
        out << "data: " << QString::fromUtf8(QJsonDocument(*rows).toJson(QJsonDocument::Compact)) << '\n';
    else
        out << "data: none\n";
    out.flush();
    return result ? 0 : 1;
}
