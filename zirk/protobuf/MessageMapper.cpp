#include "MessageMapper.h"

#include "ProtobufZirkException.h"
#include "ZdaPhysicalArchive.h"
#include "ZdiPredicate.h"

namespace {

// The number itself, when it lies in [0, last] or is the extra member; else the error.
int checked(int value, int last, const char* error, int extra = -1)
{
    if ((value >= 0 && value <= last) || (extra >= 0 && value == extra))
        return value;
    ZIRK_RAISE(error);
}

constexpr const char* booleanError = "Could not convert BooleanExpressionEnum";
constexpr const char* comparisonError = "Could not convert Comparison";
constexpr const char* spatialError = "Could not convert SpatialOperatorEnum";
constexpr const char* connectError = "Could not convert EnumConnectStringType";

constexpr int connectUndefined = 9999;

} // namespace

booleanExpression MessageMapper::ConvertEnum(protozirk::EnumBooleanExpression value)
{
    return static_cast<booleanExpression>(checked(value, 2, booleanError));
}

protozirk::EnumBooleanExpression MessageMapper::ConvertEnum(booleanExpression value)
{
    return static_cast<protozirk::EnumBooleanExpression>(checked(value, 2, booleanError));
}

ZsQuery::comparision MessageMapper::ConvertEnum(protozirk::EnumComparison value)
{
    return static_cast<ZsQuery::comparision>(checked(value, 8, comparisonError));
}

protozirk::EnumComparison MessageMapper::ConvertEnum(ZsQuery::comparision value)
{
    return static_cast<protozirk::EnumComparison>(checked(value, 8, comparisonError));
}

ZsQuery::spatialOperator MessageMapper::ConvertEnum(protozirk::EnumSpatialOperator value)
{
    return static_cast<ZsQuery::spatialOperator>(checked(value, 6, spatialError));
}

protozirk::EnumSpatialOperator MessageMapper::ConvertEnum(ZsQuery::spatialOperator value)
{
    return static_cast<protozirk::EnumSpatialOperator>(checked(value, 6, spatialError));
}

ConnectStringType MessageMapper::ConvertEnum(protozirk::EnumConnectStringType value)
{
    return static_cast<ConnectStringType>(checked(value, 17, connectError, connectUndefined));
}

protozirk::EnumConnectStringType MessageMapper::ConvertEnum(ConnectStringType value)
{
    return static_cast<protozirk::EnumConnectStringType>(
        checked(value, 17, connectError, connectUndefined));
}
