#pragma once
// MessageMapper: the enumerations of the query and archive models and their protozirk
// counterparts, converted value for value in both directions. A value that the other
// enumeration has no member for is refused: it is never clamped or passed through.
#include "ZirkProtobuf_export.h"

enum booleanExpression : int;
namespace ZsQuery {
enum comparision : int;
enum spatialOperator : int;
} // namespace ZsQuery
enum ConnectStringType : int;

namespace protozirk {
enum EnumBooleanExpression : int;
enum EnumComparison : int;
enum EnumSpatialOperator : int;
enum EnumConnectStringType : int;
} // namespace protozirk

class ZIRKPROTOBUF_EXPORT MessageMapper {
public:
    MessageMapper& operator=(const MessageMapper&) { return *this; }
    MessageMapper& operator=(MessageMapper&&) { return *this; }

    // 0 to 2; otherwise "Could not convert BooleanExpressionEnum".
    static booleanExpression ConvertEnum(protozirk::EnumBooleanExpression value);
    static protozirk::EnumBooleanExpression ConvertEnum(booleanExpression value);
    // 0 to 8; otherwise "Could not convert Comparison".
    static ZsQuery::comparision ConvertEnum(protozirk::EnumComparison value);
    static protozirk::EnumComparison ConvertEnum(ZsQuery::comparision value);
    // 0 to 6; otherwise "Could not convert SpatialOperatorEnum".
    static ZsQuery::spatialOperator ConvertEnum(protozirk::EnumSpatialOperator value);
    static protozirk::EnumSpatialOperator ConvertEnum(ZsQuery::spatialOperator value);
    // 0 to 17 and 9999; otherwise "Could not convert EnumConnectStringType".
    static ConnectStringType ConvertEnum(protozirk::EnumConnectStringType value);
    static protozirk::EnumConnectStringType ConvertEnum(ConnectStringType value);
};
