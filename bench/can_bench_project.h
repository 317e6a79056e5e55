/*
 * Builds a model 0 project in a temporary folder with a chosen number of receive and send CAN
 * frames, and writes it as four XML files: two frame lists and two byte-mapping lists. The
 * constructor creates PROJECTS/bench/bin, opens the project there, then builds the four documents
 * row by row and hands each to write. write resolves file names through the project, so the
 * project must be open before any file is written.
 */
#pragma once

#include "project/workspace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro::bench {

// A model 0 project with n receive and n send frames of eight bytes, every byte mapped.
struct CanBenchProject
{
    // Declared before project, so the folder exists before the project opens in it and is removed
    // only after the project is destroyed.
    QTemporaryDir dir;
    ProjectState project;

    explicit CanBenchProject(int frames)
    {
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/bench/bin"));
        project.open(QDir(dir.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("bench"));
        project.setFiles(0);
        QByteArray receive = "<PROFINET_to_Receive_CAN><Receive_Frames>";
        QByteArray send = "<PROFINET_to_Send_CAN><Send_Frames>";
        QByteArray receiveInfo = "<Receive_Frames_Info>";
        QByteArray sendInfo = "<Send_Frames_Info>";
        for (int i = 0; i < frames; ++i) {
            // Lowercase hex with no prefix: frame 0 gives 18ff0000 and frame 15 gives 18ff000f, so
            // ids stay distinct while frames stay below 65536.
            const QByteArray id = QByteArray::number(0x18FF0000 + i, 16);
            receive += "<row Cob_Id=\"0x" + id +
                       "\" Type=\"2.0B (29 bits)\" Dimension=\"8\" TimeOut=\"100\" "
                       "Mnemonic=\"frame\"/>";
            send += "<row Cob_Id=\"0x" + id +
                    "\" Type=\"2.0B (29 bits)\" Dimension=\"8\" Send_Type=\"On Timer\" "
                    "Timer_Send=\"50\" Mnemonic=\"frame\"/>";
            QByteArray row = "<row";
            // Values wrap at 1439: frame 0 maps 1 to 8, and frame 179 byte 8 gives 1440 % 1439 =
            // 1.
            for (int byte = 1; byte <= 8; ++byte)
                row += " B" + QByteArray::number(byte) + "=\"" + QByteArray::number((i * 8 + byte) % 1439) + "\"";
            row += "/>";
            // The same mapping row goes into both info files, so receive and send map identical
            // bytes.
            receiveInfo += row;
            sendInfo += row;
        }
        write("CAN_Rec_Frames.xml", receive + "</Receive_Frames></PROFINET_to_Receive_CAN>");
        write("CAN_Send_Frames.xml", send + "</Send_Frames></PROFINET_to_Send_CAN>");
        write("CAN_Rec_Info.xml", receiveInfo + "</Receive_Frames_Info>");
        write("CAN_Send_Info.xml", sendInfo + "</Send_Frames_Info>");
    }

    void write(const char *name, const QByteArray &bytes) const
    {
        QFile file(project.filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
};

} // namespace tessaro::bench
