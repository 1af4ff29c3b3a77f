/*
 * Builds the full path for a new document's file. BuildNewDocPath reads the naming style, has
 * NextFileNumberName take and advance the stored running number, lets a CDocFileName choose the
 * name for that style, and then joins folder, name and extension. A refused naming travels up as
 * nullopt, so callers must test the result before using the path. The stored value FileNumber is
 * the state that carries over from one call to the next.
 */
#include "cdocfilename.h"

#include "editing/regindex.h"

#include "core/database.h"
#include "core/globals.h"
#include "core/gutility.h"
#include "core/options.h"
#include "platform/apperror.h"
#include "platform/characters.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"

#include <QStringView>
#include <cmath>
#include <limits>

namespace {

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

// The character that stands for one no file name may hold.
constexpr QChar kReplacement = QLatin1Char('p');

}  // namespace

std::optional<QString> CDocFileName::DocFileName(const QString &Style, const QString &Description,
                                                 const QString &MnemonicNumber, const QString &RegIndex)
{
    const DocNameParts parts{Description, MnemonicNumber, RegIndex};
    return BuildFileName(Style, parts);
}

std::optional<QString> CDocFileName::BuildFileName(const QString &Style, const DocNameParts &Parts)
{
    if (Style == QLatin1String("0"))
        return Parts.MnemonicNumber;
    if (Style == QLatin1String("1")) {
        Runtime::Randomize();
        // A "/" would name a folder and a control character cannot be typed
        // back: both become the replacement character.
        QString start = Characters::left(Parts.Description, 25);
        for (QChar &c : start) {
            if (c == QLatin1Char('/') || isControl(c))
                c = kReplacement;
        }
        // Rnd is below 1, so the rounded-down result lies in 1 to 999: a draw of 0 gives 1 and 0.5
        // gives 500. The bounds hold that range whatever the draw.
        const double drawn = std::floor(Runtime::Rnd() * 999 + 1);
        return start + Runtime::Str(qint64(qBound(1.0, drawn, 999.0)));
    }
    if (Style == QLatin1String("2")) {
        // Without an index there is nothing to name the file by. The user is told here, and the
        // nullopt makes BuildNewDocPath stop before it joins a path.
        if (Parts.RegIndex.isEmpty()) {
            MsgBox(QStringLiteral("Can't create a file, because the Registration Index is empty. "
                                  "Enter valid Registration Index, please."),
                   vbOKOnly | vbCritical, QStringLiteral("The file name must be like Registration Index"));
            return std::nullopt;
        }
        return ReplaceSpecialChars(Parts.RegIndex);
    }
    return QString();
}

QString CDocFileName::ReplaceSpecialChars(const QString &Text)
{
    static const QString special = QStringLiteral("'!~@#$%^&/\\()<>.,:;");
    QString result;
    result.reserve(Text.size());
    // Characters are swapped one for one, so the length stays the same: "12/A.3" becomes "12pAp3".
    for (const QChar c : Text)
        result += (special.contains(c) || isControl(c)) ? kReplacement : c;
    return result;
}

std::optional<QString> BuildNewDocPath(const QString &Description, const QString &Extension, const QVariant &Folder,
                                       const QString &CategoryKey, const QString &RegIndex)
{
    const QString style = GetRegValue(QStringLiteral("FileName")).toString();
    // The number is taken before the style is looked at, so styles "1" and "2" use one up as well,
    // even when the naming is then refused.
    const QString mnemonicNumber = NextFileNumberName(Runtime::CLng(CategoryKey));
    CDocFileName naming;
    const std::optional<QString> name = naming.DocFileName(style, Description, mnemonicNumber, RegIndex);
    if (!name)
        return std::nullopt;
    const QString folder = Folder.isNull() ? GetIniValue(QStringLiteral("AllDocs")) : Folder.toString();
    // One "/" between them, also after a folder that ends in one.
    return gUtility().NormalizePath(folder) + *name + Extension;
}

QString NextFileNumberName(qint32 CategoryId)
{
    const QVariant storedNumber = GetRegValue(QStringLiteral("FileNumber"));
    const QString table = QStringLiteral("tbl_Document_Categories");
    QString code = NullToValue(LookupField(QStringLiteral("KategID"), QStringLiteral("Mnemonic"), table, CategoryId),
                               QString())
                       .toString();
    // A Null mnemonic became empty text above, so Null and empty both fall back to the title:
    // "Agreements" gives "Agr".
    if (code.isEmpty()) {
        const QVariant title = LookupField(QStringLiteral("KategID"), QStringLiteral("DokKategorija"), table, CategoryId);
        code = title.isNull() ? QStringLiteral("WMN") : Characters::left(title.toString(), 3);
    }
    // Read and advanced as a 32-bit number, so naming does not stop at 32767.
    const qint32 number = Runtime::CLng(storedNumber);
    if (number == std::numeric_limits<qint32>::max())
        throw AppError::runtime(RuntimeErr::Overflow);
    // With 124 stored, this name gets 00124 and " 125" is stored for the next. The largest 32-bit
    // number was refused above, before anything was written, so the stored value stays readable by
    // CLng.
    SetRegValue(QStringLiteral("FileNumber"), Runtime::Str(qint64(number) + 1));
    return code + Runtime::FormatNumber(number, QStringLiteral("00000"));
}

QString FileExistsMessage(const QString &Path)
{
    return QStringLiteral("The File with name ") + Path
           + QStringLiteral(" exist. Depending on the File Name style, check Doc. Description, "
                            "Registration Index or other parameters.");
}
