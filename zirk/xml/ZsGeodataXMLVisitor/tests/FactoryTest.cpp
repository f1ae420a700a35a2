// The registry of geodata XML visitors: one visitor per file name or helper, helpers and
// tables released with the first visitor of a file, read and write sides apart.
#include <gtest/gtest.h>

#include "ReadHelper.h"
#include "WriteHelper.h"
#include "XMLIDTable.h"
#include "XMLVisitorsFactory.h"
#include "XmlTestFiles.h"
#include "ZdiPosition.h"
#include "ZdvGeodataXMLFactory.h"
#include "ZdvGeodataXMLReadVisitor.h"
#include "ZdvGeodataXMLWriteVisitor.h"

namespace {

TEST(XmlVisitorFactory, OneWriterPerNameUntilItIsDestroyed)
{
    const std::string name = testFile("factory.xml");
    ZdvGeodataXMLWriteVisitor* writer = ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(name);
    EXPECT_EQ(ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(name), writer);
    EXPECT_EQ(writer->getFileName(), name);
    EXPECT_EQ(writer->helper, XMLVisitorsFactory::getFileWriteHelper(name));
    EXPECT_EQ(writer->idTable, XMLVisitorsFactory::getFileWriteIDTable(name));
    EXPECT_EQ(writer->idTable->getNewID(), 1);
    EXPECT_EQ(writer->idTable->getNewID(), 2);

    // The reader of the same name is another visitor with its own helper and table.
    ZdvGeodataXMLReadVisitor* reader = ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(name);
    EXPECT_EQ(reader->helper, XMLVisitorsFactory::getFileReadHelper(name));
    EXPECT_NE(static_cast<void*>(reader->helper), static_cast<void*>(writer->helper));
    delete reader;
    EXPECT_EQ(ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(name), writer);
    EXPECT_EQ(writer->idTable->getNewID(), 3);

    delete writer;
    ZdvGeodataXMLWriteVisitor* fresh = ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(name);
    EXPECT_EQ(fresh->idTable->getNewID(), 1);
    // Its helper is new and closed: a write fails.
    fresh->helper->writeString("x");
    EXPECT_FALSE(fresh->helper->isGood());
    delete fresh;
}

TEST(XmlVisitorFactory, VisitorsOfHelpersAreForgottenByTheirDestructorOrDestroyedByUnregistering)
{
    FileWriteHelper helper(testFile("helper.xml"));
    ZdvGeodataXMLWriteVisitor* writer = ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(&helper);
    EXPECT_EQ(writer->getFileName(), "xml.out");
    EXPECT_EQ(ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(&helper), writer);
    EXPECT_EQ(writer->idTable, XMLVisitorsFactory::getWriteHelperIDTable(&helper));
    delete writer;
    EXPECT_NE(ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(&helper), nullptr);
    // An outside call destroys the visitor of the helper (a leak check would tell).
    EXPECT_TRUE(ZdvGeodataXMLFactory::unregisterGeodataXMLWriteVisitor("xml.out", &helper));

    FileReadHelper input(testFile("helper-in.xml"));
    ZdvGeodataXMLReadVisitor* reader = ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(&input);
    EXPECT_EQ(ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(&input), reader);
    EXPECT_TRUE(ZdvGeodataXMLFactory::unregisterGeodataXMLReadVisitor("xml.out", &input));
    EXPECT_TRUE(ZdvGeodataXMLFactory::unregisterGeodataXMLReadVisitor("never", nullptr));
}

TEST(XmlVisitorFactory, AWriterOnAHelperWritesThroughIt)
{
    const std::string name = testFile("through-helper.xml");
    FileWriteHelper helper(name);
    ZdvGeodataXMLWriteVisitor* writer = ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(&helper);
    ASSERT_EQ(helper.openStream(), 1);
    ZdiKP kp(5);
    writer->topObject = &kp;
    kp.accept(writer);
    helper.closeStream();
    delete writer;
    EXPECT_EQ(readText(name), "<ZdiKP Id=\"ID1\" code=\"5\">\n</ZdiKP>\n");
}

TEST(XmlVisitorFactory, TheQueueOfTheWriterIsFirstInFirstOut)
{
    const std::string name = testFile("queue.xml");
    ZdvGeodataXMLWriteVisitor* writer = ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(name);
    ASSERT_EQ(writer->helper->openStream(), 1);
    ZdiKP a(1);
    ZdiKP b(2);
    writer->addNotWrittenObject(new GeodataAcceptMethod<ZdiKP>(&a));
    writer->addNotWrittenObject(new GeodataAcceptMethod<ZdiKP>(&b));
    writer->addNotWrittenObject(new GeodataAcceptMethod<ZdiKP>(&a));
    EXPECT_EQ(writer->numNotWrittenObjects(), 3);
    writer->removeNotWrittenObject(&b);
    writer->removeNotWrittenObject(&writer);
    EXPECT_EQ(writer->numNotWrittenObjects(), 2);
    // Each write takes one entry of its object: a is written twice, as queued twice.
    writer->writeRemainingObjects();
    EXPECT_EQ(writer->numNotWrittenObjects(), 0);
    writer->helper->closeStream();
    // A visitor destroyed with queued writes drops them unwritten.
    writer->addNotWrittenObject(new GeodataAcceptMethod<ZdiKP>(&b));
    delete writer;
    EXPECT_EQ(readText(name), "<ZdiKP Id=\"ID1\" code=\"1\">\n</ZdiKP>\n"
                              "<ZdiKP Id=\"ID1\" code=\"1\">\n</ZdiKP>\n");
}

} // namespace
