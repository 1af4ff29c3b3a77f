#pragma once
// The related-document list under the document list: the related documents
// of the selected document (glDocumentID), and the layout of the two lists.

// Refills ListSusieti. With related documents (and a document list that is
// not in its empty state) it is shown under the document list, which
// shrinks to make room; otherwise it is emptied and hidden and the document
// list takes the tree's height.
void FillRelatedList();
