// The identifier tables and the per-file registry of helpers and tables.
#include <gtest/gtest.h>

#include "ReadHelper.h"
#include "WriteHelper.h"
#include "XMLIDTable.h"
#include "XMLVisitorsFactory.h"

namespace {

TEST(XmlIDTable, WriteTableNumbersOnAcrossClearing)
{
    XMLWrite_IDTable table;
    int a = 0;
    int b = 0;
    EXPECT_EQ(table.getNewID(), 1);
    EXPECT_EQ(table.getNewID(), 2);
    // The first number given to an object stands: the second insert, with 7, changes nothing and
    // the lookup still gives 2.
    table.insertObj(&a, 2);
    table.insertObj(&a, 7);
    EXPECT_EQ(table.findObj(&a), 2);
    EXPECT_EQ(table.findObj(&b), -1);
    EXPECT_EQ(table.getNewID(), 3);
    XMLWrite_IDTable copy(table);
    // Clearing forgets the objects but not the counter: 1, 2 and 3 are used up, so the next number
    // is 4 and none is given twice in one file.
    table.clearTable();
    EXPECT_EQ(table.findObj(&a), -1);
    EXPECT_EQ(table.getNewID(), 4);
    EXPECT_EQ(copy.findObj(&a), 2);
    XMLWrite_IDTable moved(std::move(copy));
    EXPECT_EQ(moved.findObj(&a), 2);
    // The copy was taken after 3 was handed out and counts for itself, so it also gives 4,
    // whatever the first table has drawn since. The move carries the counter along.
    EXPECT_EQ(moved.getNewID(), 4);
}

TEST(XmlIDTable, ReadTableKeepsTheFirstObjectAndTheProblems)
{
    XMLRead_IDTable table;
    int a = 0;
    int b = 0;
    EXPECT_TRUE(table.insertObj(5, &a));
    EXPECT_FALSE(table.insertObj(5, &b));
    EXPECT_EQ(table.findObj(5), &a);
    EXPECT_EQ(table.findObj(6), nullptr);
    EXPECT_EQ(table.numObjectsRead(), 1);
    // Five more than the list holds: the texts stop at maxErrors while the count goes on, so the
    // total stays known.
    for (int i = 0; i < XMLRead_IDTable::maxErrors + 5; ++i)
        table.addError("e" + std::to_string(i));
    EXPECT_EQ(table.errors().size(), static_cast<std::size_t>(XMLRead_IDTable::maxErrors));
    EXPECT_EQ(table.numErrors(), XMLRead_IDTable::maxErrors + 5);
    XMLRead_IDTable moved(std::move(table));
    EXPECT_EQ(moved.findObj(5), &a);
    // The moved-from table is read on purpose: the move has to leave its count at zero.
    EXPECT_EQ(table.numObjectsRead(), 0);
    moved.clearTable();
    EXPECT_EQ(moved.numObjectsRead(), 0);
    EXPECT_TRUE(moved.errors().empty());
}

TEST(XmlVisitorsFactory, OneHelperAndTablePerNameUntilUnregistered)
{
    WriteHelper* helper = XMLVisitorsFactory::getFileWriteHelper("Registry.xml");
    EXPECT_EQ(XMLVisitorsFactory::getFileWriteHelper("Registry.xml"), helper);
    // Another case makes another entry, which needs its own unregistering below.
    EXPECT_NE(XMLVisitorsFactory::getFileWriteHelper("registry.xml"), helper);
    XMLWrite_IDTable* table = XMLVisitorsFactory::getFileWriteIDTable("Registry.xml");
    EXPECT_EQ(table->getNewID(), 1);
    EXPECT_EQ(XMLVisitorsFactory::getWriteHelperIDTable(helper),
              XMLVisitorsFactory::getWriteHelperIDTable(helper));
    EXPECT_NE(XMLVisitorsFactory::getWriteHelperIDTable(helper), table);
    EXPECT_TRUE(XMLVisitorsFactory::unregisterXMLWriteVisitor("Registry.xml", helper));
    EXPECT_TRUE(XMLVisitorsFactory::unregisterXMLWriteVisitor("registry.xml", nullptr));
    // Starting again at 1 shows that the old table was destroyed. The lookup itself registers the
    // name anew, hence the unregistering that follows.
    EXPECT_EQ(XMLVisitorsFactory::getFileWriteIDTable("Registry.xml")->getNewID(), 1);
    EXPECT_TRUE(XMLVisitorsFactory::unregisterXMLWriteVisitor("Registry.xml", nullptr));

    ReadHelper* reader = XMLVisitorsFactory::getFileReadHelper("Registry.xml");
    EXPECT_FALSE(reader->isGood());
    XMLRead_IDTable* readTable = XMLVisitorsFactory::getFileReadIDTable("Registry.xml");
    // Any address would do as the object here; the entry only makes this table distinguishable
    // from a fresh one.
    readTable->insertObj(1, reader);
    // An unknown name with a null helper still gives true and leaves the other entries alone, so
    // the count below is still 1.
    EXPECT_TRUE(XMLVisitorsFactory::unregisterXMLReadVisitor("never registered", nullptr));
    EXPECT_EQ(XMLVisitorsFactory::getFileReadIDTable("Registry.xml")->numObjectsRead(), 1);
    EXPECT_TRUE(XMLVisitorsFactory::unregisterXMLReadVisitor("Registry.xml", reader));
    EXPECT_EQ(XMLVisitorsFactory::getFileReadIDTable("Registry.xml")->numObjectsRead(), 0);
    EXPECT_TRUE(XMLVisitorsFactory::unregisterXMLReadVisitor("Registry.xml", nullptr));
}

} // namespace
