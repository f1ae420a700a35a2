#pragma once
// MessageWriter: the messages of the object stream, filled from model objects.
//
// write_into has one overload per model class and its protozirk message (the class name
// without its prefix; ArchiveMetadata's message is pbArchiveMetadata). Each copies the
// values its class adds and hands the base class's values to the base class's overload,
// whose message it stores in field 1 `parent`. References travel as persistent
// identifiers (0 for none); owned objects only as counts or presence flags, because they
// follow as child records. `version` is the target stream version (3 to 5): below 5 a
// persistent identifier outside the signed 32-bit range is refused. `keepMeta` says
// whether the meta objects of spatial objects are listed.
//
// write_any builds the message of an object's exact class, found by its class code, for
// an object held through any base class; the caller owns the result.
#include <cstdint>

#include <boost/current_function.hpp>

#include "ZirkMessagePairs.h"
#include "ZirkProtobuf_export.h"

namespace google::protobuf {
class Message;
}

class ZIRKPROTOBUF_EXPORT MessageWriter {
public:
    MessageWriter& operator=(const MessageWriter&) { return *this; }
    MessageWriter& operator=(MessageWriter&&) { return *this; }

#define ZIRK_DECLARE_WRITE_INTO(Class, Message) \
    static void write_into(const Class* object, protozirk::Message* message, int version, \
                           bool keepMeta);
    ZIRK_MESSAGE_PAIRS(ZIRK_DECLARE_WRITE_INTO)
#undef ZIRK_DECLARE_WRITE_INTO

    // Returns when id lies in the signed 32-bit range; otherwise throws the message that
    // asks for an upgrade of the application.
    static void CheckOutside32BitLimits(std::int64_t id);

    // A new message M filled by write_into from the object (MessageWriterFactory.h).
    template <class M, class Object>
    static M* write_new(const Object* object, int version, bool keepMeta);
    // The message of an action sequence depends on neither version nor flag; M is
    // protozirk::ActionSequence.
    template <class M>
    static M* write_new(const ZdiActionSequence* sequence);

    // The message of the object's exact class. A class without a message throws
    // "Write_any in MessageUtil not implemented for " + its wire name + " in MessageUtil",
    // or, for a class without a wire code, the type-code error.
    template <class T>
    static google::protobuf::Message* write_any(T* object, int version, bool keepMeta)
    {
        return writeByClass(object, version, keepMeta, BOOST_CURRENT_FUNCTION);
    }

    // The dispatch by class code behind write_any, one per model root; `function` names
    // the caller in an error.
    static google::protobuf::Message* writeByClass(const ZdiBase* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ZdiConstraintNode* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ZdiQueryBase* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ZdiActionBase* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ZdaArchiveBase* object, int version,
                                                   bool keepMeta, const char* function);
    // This library's own record classes, whose class code is fixed.
    static google::protobuf::Message* writeByClass(const ZAdmUser* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ZAdmUserSet* object, int version,
                                                   bool keepMeta, const char* function);
    static google::protobuf::Message* writeByClass(const ArchiveMetadata* object, int version,
                                                   bool keepMeta, const char* function);
};
