#include "platform/tuner/fmregion.h"

#include <QLocale>
#include <QStringList>

namespace fmregion {

bool OddTenthsFor(const QString& territory)
{
    static const QStringList americas
        = QStringLiteral(
              // North and Central America
              "US CA MX GL PM BM BZ CR SV GT HN NI PA "
              // The Caribbean
              "AG AI AW BS BB BQ VG KY CU CW DM DO GD GP HT JM MQ MS PR BL KN LC MF VC SX TT TC VI "
              // South America
              "AR BO BR CL CO EC FK GF GY PY PE SR UY VE "
              // South Korea
              "KR")
              .split(QLatin1Char(' '));
    return americas.contains(territory.toUpper());
}

bool StationsOnOddTenths()
{
    // "en_US" gives US; "C" gives no territory.
    const QString name = QLocale::system().name();
    const int underscore = name.indexOf(QLatin1Char('_'));
    return OddTenthsFor(underscore < 0 ? QString() : name.mid(underscore + 1));
}

}
